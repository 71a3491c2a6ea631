// Memory given back: the pages of font files that are no longer read.
#include "platform/memory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace platform;

// Of the eleven lines, only the two read-only private mappings of intact font files survive.
// Mappings that are writable, executable or shared are dropped, as are the anonymous mapping, the
// program and cache files, the deleted font and the lines whose addresses do not parse.
TEST(FontMappings, AreTheReadOnlyPrivateMappingsOfFontFiles)
{
    const QByteArray maps = "55d0c0a00000-55d0c0a22000 r--p 00000000 08:01 1 /work/sumbly/sumbly\n"
                            "7f10000000-7f10400000 r--p 00000000 08:01 2 /usr/share/fonts/noto/NotoSansCJK-Bold.ttc\n"
                            "7f20000000-7f20010000 r--p 00000000 08:01 3 /usr/share/fonts/a b/Liberation Sans.TTF\n"
                            "7f30000000-7f30010000 rw-p 00000000 08:01 4 /usr/share/fonts/written.ttf\n"
                            "7f40000000-7f40010000 r-xp 00000000 08:01 5 /usr/lib/libfreetype.so.6\n"
                            "7f50000000-7f50010000 r--s 00000000 08:01 6 /usr/share/fonts/shared.otf\n"
                            "7f60000000-7f60010000 r--p 00000000 00:00 0 \n"
                            "7f70000000-7f70010000 r--p 00000000 08:01 7 /var/cache/fontconfig/x.cache-8\n"
                            "7f80000000-7f80010000 r--p 00000000 08:01 8 /usr/share/fonts/ukai.otc (deleted)\n"
                            "garbage\n"
                            "zz-7f90010000 r--p 00000000 08:01 9 /usr/share/fonts/bad.ttf\n";
    // A path with spaces in it is kept whole.
    const QList<FontMapping> expected = {
        {0x7f10000000, 0x7f10400000, "/usr/share/fonts/noto/NotoSansCJK-Bold.ttc"},
        {0x7f20000000, 0x7f20010000, "/usr/share/fonts/a b/Liberation Sans.TTF"},
    };
    EXPECT_EQ(FontMappings(maps), expected);
}

namespace {

// The resident size of the mapping at address, from /proc/self/smaps (KiB).
long ResidentKiB(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    // smaps headers give the start address in lowercase hex without a prefix, as
    // QByteArray::number writes it in base 16, so the mapping's header starts with it and a '-'.
    const QByteArray start = QByteArray::number(quintptr(address), 16);
    bool inside = false;
    // The first Rss line after that header is the mapping's own: "Rss:    2048 kB" gives 2048.
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.startsWith(start + '-'))
            inside = true;
        else if (inside && line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

TEST(ReturnUnusedMemory, LetsGoOfTheFontPagesReadAndTheyReadBackTheSame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile font(dir.filePath(QStringLiteral("glyphs.ttf")));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    // 2 << 20 is 2 MiB, 512 pages of 4096 bytes.
    QByteArray bytes(2 << 20, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 4096);
    ASSERT_EQ(font.write(bytes), bytes.size());
    font.close();
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    const auto *mapped =
        static_cast<const char *>(mmap(nullptr, size_t(bytes.size()), PROT_READ, MAP_PRIVATE, font.handle(), 0));
    ASSERT_NE(mapped, MAP_FAILED);
    long sum = 0;
    // One byte per page faults every page in; the sum goes into the assertion's message so the
    // reads are used.
    for (qsizetype i = 0; i < bytes.size(); i += 4096)
        sum += mapped[i];
    // 2048 KiB is the whole file, less one page of slack.
    ASSERT_GE(ResidentKiB(mapped), 2048 - 4) << sum;

    ReturnUnusedMemory();
    // The pages are let go, yet reading them again brings back the file's own bytes.
    EXPECT_EQ(ResidentKiB(mapped), 0);
    EXPECT_EQ(QByteArray(mapped, bytes.size()), bytes);
    munmap(const_cast<char *>(mapped), size_t(bytes.size()));
}
