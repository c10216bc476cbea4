//===- read_translations.cpp - Node translations from st_DB.DAT ----------===//
//
// The file is a plain byte stream: the 16-bit word 1, then the X translations
// of all nodes, then Y, then Z, as little-endian 32-bit floats. Its size must
// match the node count of the index matrix exactly; anything else means the
// two side files do not belong to the same run, and the run is refused.
//
//===----------------------------------------------------------------------===//
#include "results.hpp"

#include "package/files.hpp"
#include "refusal.hpp"
#include "textio.hpp"

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace results {

namespace {

constexpr int MAX_BYTES = 2 + 12 * MAX_NODES;

using Message = textio::Refusal;

float little_endian_float(const unsigned char* p) {
  const std::uint32_t bits = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                             std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  return std::bit_cast<float>(bits);
}

}  // namespace

void read_translations(int NNODES, NodePoints& TRANS, const char* program) {
  const int fd = ::open(package::NODES_FILE.name, O_RDONLY);
  if (fd < 0) (Message() << program << ": cannot open st_DB.DAT: " << std::strerror(errno)).refuse();
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    (Message() << program << ": st_DB.DAT is not a readable file").refuse();
  }
  const long long want = 2 + 12LL * NNODES;
  if (info.st_size != want) {
    ::close(fd);
    (Message() << program << ": st_DB.DAT holds " << static_cast<long long>(info.st_size)
               << " bytes, but the " << NNODES << " nodes of st_S.DAT need " << want)
        .refuse();
  }

  std::array<unsigned char, MAX_BYTES> BYTES{};
  long long got = 0;
  while (got < want) {
    const ssize_t n = ::read(fd, BYTES.data() + got, static_cast<std::size_t>(want - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  ::close(fd);
  if (got != want) (Message() << program << ": st_DB.DAT could not be read to its end").refuse();
  if (BYTES[0] != 1 || BYTES[1] != 0)
    (Message() << program << ": st_DB.DAT does not begin with the word 1").refuse();

  for (int J = 1; J <= NNODES; ++J) {
    for (int K = 0; K < 3; ++K) {
      const float T = little_endian_float(BYTES.data() + 2 + 4 * (K * NNODES + J - 1));
      if (!std::isfinite(T))
        (Message() << program << ": st_DB.DAT holds a translation of node " << J
                   << " that is not a finite number")
            .refuse();
      TRANS[J - 1][K] = T;
    }
  }
}

}  // namespace results
