/*
 * Releases memory the process holds but does not use: glibc's free heap, and the resident pages of
 * font files. The font files are found by parsing /proc/self/maps into FontMapping ranges, which
 * madvise then drops.
 */
#include "platform/memory.h"

#include "platform/files.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/mman.h>

namespace platform {

namespace {

bool IsFontFile(QByteArrayView path)
{
    static constexpr const char *endings[] = {".ttf", ".ttc", ".otf", ".otc", ".pfb", ".pfa"};
    for (const char *ending : endings) {
        // The path must be longer than the ending, and case is ignored, so "A.TTF" matches.
        if (path.size() > qsizetype(qstrlen(ending)) &&
            path.last(qstrlen(ending)).compare(QByteArrayView(ending), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QList<FontMapping> FontMappings(QByteArrayView maps)
{
    QList<FontMapping> fonts;
    for (const QByteArray &line : maps.toByteArray().split('\n')) {
        // start-end perms offset device inode path; the path may hold blanks.
        QList<QByteArrayView> fields;
        qsizetype at = 0;
        // Only five fields are split off, on runs of blanks; everything after them, trimmed, is
        // the path, so blanks inside it survive.
        while (fields.size() < 5 && at < line.size()) {
            while (at < line.size() && line.at(at) == ' ')
                ++at;
            qsizetype end = line.indexOf(' ', at);
            if (end < 0)
                end = line.size();
            fields.append(QByteArrayView(line).sliced(at, end - at));
            at = end;
        }
        const QByteArray path = line.mid(at).trimmed();
        // Read-only and private: nothing in it was ever written.
        if (fields.size() < 5 || fields.at(1) != "r--p" || !IsFontFile(path))
            continue;
        const QList<QByteArray> range = fields.at(0).toByteArray().split('-');
        bool startOk = false, endOk = false;
        const quintptr start = range.value(0).toULongLong(&startOk, 16);
        const quintptr end = range.value(1).toULongLong(&endOk, 16);
        // A range such as "7f00-7f80" parses as two hex numbers; a line is skipped when its range
        // is not exactly two valid hex parts with start below end.
        if (range.size() == 2 && startOk && endOk && start < end)
            fonts.append({start, end, path});
    }
    return fonts;
}

void ReturnUnusedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const FileBytes maps = ReadWholeFile(QStringLiteral("/proc/self/maps"));
    for (const FontMapping &font : FontMappings(maps.data)) {
        void *start = reinterpret_cast<void *>(font.start);
        const size_t length = font.end - font.start;
        // Reads from now on take the page they need, not a span around it.
        madvise(start, length, MADV_RANDOM);
        // On a private mapping that was never written, dropping the pages loses nothing; a later
        // read faults them back in from the file.
        madvise(start, length, MADV_DONTNEED);
    }
}

} // namespace platform
