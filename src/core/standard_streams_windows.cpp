#include "core/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

namespace omb_desktop::core {

// Windows has no descriptor numbers to reuse for the standard handles and no SIGPIPE.
// What remains is the C library's text mode, which would write every line feed as a
// carriage return and a line feed and drop carriage returns that are read: the program's
// output ends each line with a single line feed, and bytes travel unchanged both ways.
void prepare_standard_streams() noexcept {
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    const int fd = ::_fileno(stream);
    // A stream that has no handle behind it has nothing to set.
    if (fd >= 0) ::_setmode(fd, _O_BINARY);
  }
}

}  // namespace omb_desktop::core
