#pragma once
#include <QByteArray>
#include <cstddef>

// Where a libcurl transfer writes its body; a body larger than `max` ends the
// transfer with a write error instead of filling the memory.
struct BoundedBody
{
    QByteArray *body;
    qint64 max;
};

// libcurl's write callback for a BoundedBody.
inline size_t appendBounded(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<BoundedBody *>(user);
    const qint64 n = qint64(size * count);
    if (sink->body->size() + n > sink->max)
        return 0;
    sink->body->append(data, n);
    return size_t(n);
}
