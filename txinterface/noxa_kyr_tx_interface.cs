using System;
using System.Reflection;
using System.Runtime.InteropServices;

[assembly: AssemblyVersion("1.0.6673.21184")]

namespace NoxaKyrTxInterface {

/// The transceiver's transmit DSP library for managed hosts. Codes, data and results belong to that
/// library, and pass through unchanged.
public class NoxaKyrTxInterfaceClass {
  const int BufferBytes = 16384;

  static readonly IntPtr DllInterfaceBuffer = Marshal.AllocHGlobal(BufferBytes);
  static readonly object BufferLock = new object();
  static readonly byte[] Zeros = new byte[BufferBytes];

  public static int Open() { return BexolaDspTx.OpenBexolaDspTx(); }
  public static int Start(int a, int b) { return BexolaDspTx.StartBexolaDspTx(a, b); }
  public static int Stop() { return BexolaDspTx.StopBexolaDspTx(); }
  public static int Close() { return BexolaDspTx.CloseBexolaDspTx(); }

  /// Sends a command with the first 16384 bytes of data, and drops the reply. For any thread.
  public static int DecodeCmd(int cmd, byte[] data) {
    int len = 0;
    return DecodeCmd(cmd, ref data, ref len);
  }

  /// The same, but data becomes a new array with the reply, and len its length.
  public static int DecodeCmd(int cmd, ref byte[] data, ref int len) {
    lock (BufferLock) {
      Marshal.Copy(Zeros, 0, DllInterfaceBuffer, BufferBytes);
      if (data != null) {
        Marshal.Copy(data, 0, DllInterfaceBuffer, Math.Min(data.Length, BufferBytes));
      }

      int ReplyBytes = 0;
      int Result = BexolaDspTx.DecodeBexolaDspTxCmd(cmd, DllInterfaceBuffer, ref ReplyBytes);

      var Reply = new byte[Math.Max(0, Math.Min(ReplyBytes, BufferBytes))];
      Marshal.Copy(DllInterfaceBuffer, Reply, 0, Reply.Length);
      data = Reply;
      len = Reply.Length;
      return Result;
    }
  }
}

}  // namespace NoxaKyrTxInterface
