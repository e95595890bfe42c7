// A managed host that drives the assembly against the transmit stand-in.
using System;
using System.Linq;
using System.Runtime.InteropServices;
using System.Text;
using System.Threading;
using Tx = NoxaKyrTxInterface.NoxaKyrTxInterfaceClass;

static class TxInterfaceTest {
  const int BufferBytes = 16384;

  [DllImport("BexolaDspTx")]
  static extern void ChooseTransmitReply(int Result, byte[] Reply, int Bytes, int ClaimedLength);

  [DllImport("BexolaDspTx")]
  static extern void GetLastTransmitCall(StringBuilder CallText, [Out] byte[] Arrived);

  static readonly byte[] Arrived = new byte[BufferBytes];
  static int Failures;

  static void Expect(bool Holds, string What) {
    if (Holds) return;
    Interlocked.Increment(ref Failures);
    Console.Error.WriteLine("Failed: " + What);
  }

  static void ExpectCall(string Wanted) {
    var CallText = new StringBuilder(64);
    GetLastTransmitCall(CallText, Arrived);
    Expect(CallText.ToString() == Wanted, Wanted + " arrives, not " + CallText);
  }

  /// Bytes that are never 0.
  static byte[] Pattern(int Length, int Seed) {
    return Enumerable.Range(Seed, Length).Select(Index => (byte)(1 + Index % 251)).ToArray();
  }

  static void IdentifiesItself() {
    Type Class = new Tx().GetType();
    Expect(!Class.IsSealed, "the class is not sealed");
    Expect(Class.Assembly.GetName().Version.ToString() == "1.0.6673.21184", "assembly version");
    Expect(Class.Assembly.ImageRuntimeVersion.StartsWith("v4."), "runtime version");
  }

  /// Comes first: this program's own imports find the stand-in only once it is loaded.
  static void FindsTheNativeLibraryBesideItself() { Expect(Tx.Open() == 0, "the first call"); }

  static void ExpectForwarded(Func<int> Method, string Call, int Result) {
    ChooseTransmitReply(Result, null, 0, 0);
    Expect(Method() == Result, "the result of " + Call);
    ExpectCall(Call);
  }

  static void ForwardsCallsAndResults() {
    ExpectForwarded(Tx.Open, "Open 0 0", 11);
    ExpectForwarded(() => Tx.Start(48000, -7), "Start 48000 -7", -12);
    ExpectForwarded(Tx.Stop, "Stop 0 0", 13);
    ExpectForwarded(Tx.Close, "Close 0 0", int.MinValue);
    ExpectForwarded(() => Tx.DecodeCmd(-5, null), "Decode -5 0", 15);
  }

  static void SendsDataInAZeroedBufferAndLeavesTheArrayAlone() {
    ChooseTransmitReply(0, Pattern(100, 9), 100, 100);
    foreach (int Length in new[] {20000, 3, BufferBytes, 0}) {
      byte[] Data = Pattern(Length, 0);
      Tx.DecodeCmd(7, Data);
      ExpectCall("Decode 7 0");
      var Wanted = Pattern(Length, 0).Concat(new byte[BufferBytes]).Take(BufferBytes);
      Expect(Arrived.SequenceEqual(Wanted), "the buffer for " + Length + " bytes");
      Expect(Data.SequenceEqual(Pattern(Length, 0)), "the caller's " + Length + " bytes stay");
    }
  }

  static void ReplyAndLengthAgree() {
    var Cases = new[] {
      new {Claimed = 10, Wanted = 10},
      new {Claimed = 0, Wanted = 0},
      new {Claimed = -1, Wanted = 0},
      new {Claimed = BufferBytes + 1, Wanted = BufferBytes},
      new {Claimed = int.MaxValue, Wanted = BufferBytes}};
    foreach (var Case in Cases) {
      ChooseTransmitReply(21, Pattern(BufferBytes, 9), BufferBytes, Case.Claimed);
      byte[] Data = {1, 2, 3};
      int Length = 99;
      Expect(Tx.DecodeCmd(8, ref Data, ref Length) == 21, "the result of " + Case);
      ExpectCall("Decode 8 0");
      Expect(Arrived.Take(4).SequenceEqual(new byte[] {1, 2, 3, 0}), "the data of " + Case);
      Expect(Length == Case.Wanted, "the length of " + Case);
      Expect(Data.SequenceEqual(Pattern(Case.Wanted, 9)), "the reply of " + Case);
    }
  }

  static void ThreadsGetTheirOwnReplies() {
    const int Bytes = 256;
    ChooseTransmitReply(0, null, 0, Bytes);  // a reply that is the command's own data
    Thread[] Threads = Enumerable.Range(0, 4).Select(Seed => new Thread(() => {
      byte[] Own = Pattern(Bytes, Seed), Data = Own;
      int Length = 0;
      for (int Round = 0; Round < 5000; ++Round) {
        Tx.DecodeCmd(1, Own);
        Tx.DecodeCmd(2, ref Data, ref Length);
      }
      Expect(Data.SequenceEqual(Own), "thread " + Seed + " keeps its data");
    })).ToArray();
    foreach (Thread Each in Threads) Each.Start();
    foreach (Thread Each in Threads) Each.Join();
  }

  static int Main() {
    IdentifiesItself();
    FindsTheNativeLibraryBesideItself();
    ForwardsCallsAndResults();
    SendsDataInAZeroedBufferAndLeavesTheArrayAlone();
    ReplyAndLengthAgree();
    ThreadsGetTheirOwnReplies();
    return Failures == 0 ? 0 : 1;
  }
}
