// The input is a boot image.
#include "fx3basic/boot_image.h"
#include "tests/fuzz/fuzz.h"

using namespace noxa;
using namespace noxa::test;

int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const auto Bytes = std::as_bytes(std::span(Data, Size));
  const BootImage Image = ParseBootImage(Bytes);

  size_t End = 0;
  for (const BootChunk& Chunk : Image.Chunks) {
    // A chunk's data is a view into the input, so subtracting the pointers gives its offset there.
    const size_t Start = Chunk.Data.data() - Bytes.data();
    Check(Start >= End && Start + Chunk.Data.size() <= Size, "chunks lie in the image, in order");
    Check(!Chunk.Data.empty(), "no chunk is empty, which would start the firmware");
    Check(Chunk.Data.size() <= BootChunk::MaxBytes, "a chunk fits one request");
    End = Start + Chunk.Data.size();
  }
  // Cut off right after its last chunk, the image lacks what must follow and may not count as
  // complete. Without chunks, End is 0 and an empty image is parsed.
  Check(ParseBootImage(Bytes.first(End)).Result != DownloadResult::Done,
        "an image that ends with its last chunk is not started");
  return 0;
}
