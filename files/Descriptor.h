#pragma once

#include <unistd.h>

// A file descriptor from open(2), closed when this goes out of scope, so that every
// early return of the code using it leaves nothing open. Negative when open() failed.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};
