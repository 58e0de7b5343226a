#include "standardoutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// 0, or the errno value of the first failure.
int writeAll(std::FILE *stream, QByteArrayView text)
{
    if (!text.isEmpty() &&
        std::fwrite(text.data(), 1, size_t(text.size()), stream) != size_t(text.size()))
        return errno ? errno : EIO;
    if (std::fflush(stream) != 0)
        return errno ? errno : EIO;
    return 0;
}
} // namespace

int writeStandardOutput(QByteArrayView out, QByteArrayView err, int status)
{
    errno = 0;
    int error = writeAll(stdout, out);
    // The close reports what a file system kept back until then (a full NFS volume); a
    // standard output closed before the start is no error while nothing was to go there.
    errno = 0;
    if (std::fclose(stdout) != 0 && error == 0 && !(out.isEmpty() && errno == EBADF))
        error = errno ? errno : EIO;
    writeAll(stderr, err);
    if (error == 0 || error == EPIPE)
        return status;
    const char *reason = std::strerror(error);
    std::fprintf(stderr, "tkwbench: write error: %s\n", reason);
    std::fflush(stderr);
    return 1;
}

void endProcessNow(int status)
{
    std::fflush(nullptr);
    ::_exit(status);
}
