using System;
using System.Runtime.InteropServices;

namespace NoxaKyrTxInterface {

/// The native library's exports. On 32-bit Windows they are decorated, as in _StartBexolaDspTx@8.
/// The runtime derives that name for a StdCall import whose spelling is not declared exact, so one
/// assembly serves Windows and Linux.
static class BexolaDspTx {
  const string Library = "BexolaDspTx";

  [DllImport(Library, CallingConvention = CallingConvention.StdCall)]
  public static extern int OpenBexolaDspTx();

  [DllImport(Library, CallingConvention = CallingConvention.StdCall)]
  public static extern int StartBexolaDspTx(int A, int B);

  [DllImport(Library, CallingConvention = CallingConvention.StdCall)]
  public static extern int StopBexolaDspTx();

  [DllImport(Library, CallingConvention = CallingConvention.StdCall)]
  public static extern int CloseBexolaDspTx();

  [DllImport(Library, CallingConvention = CallingConvention.StdCall)]
  public static extern int DecodeBexolaDspTxCmd(int Cmd, IntPtr Buffer, ref int Length);
}

}  // namespace NoxaKyrTxInterface
