// Opening the tips bag on a large tips file: writes the file into a temporary
// program folder, opens the tips window as the main menu does (the window
// factory, then show) and prints how long it took until the tips list was
// drawn, and the peak of the resident memory. Run by hand; not a test.
//
//   sumbly_tipsopen                  1,000,000 realistic tips (about 60 bytes
//                                    a line, Chinese in GBK)
//   sumbly_tipsopen --lines N        N realistic tips
//   sumbly_tipsopen --short [--size MB | --lines N]
//                                    short sums (about 7 bytes a line), some
//                                    lines empty; 10 MB without either
//   sumbly_tipsopen --empty N        N empty lines
//   ... --write FILE                 only writes the tips file, to FILE
//
// Without a display it draws offscreen; QT_QPA_PLATFORM=xcb with DISPLAY set
// draws on an X server. bench/run.sh times the real program on such a file.
#include "benchenvironment.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "realistic_tips.h"
#include "tips/jiqiao.h"
#include "tips/tipsfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace platform;

namespace {

// Short sums as a child would note them, a Chinese tip now and then (two bytes
// a character in GBK), and an empty line every so often.
QByteArray shortTips(qint64 maxBytes, qint64 maxLines, qint64 &lines)
{
    const QByteArray chinese = tips::EncodeGbk(QStringLiteral("★凑十：9+5=9+1+4=14"));
    QByteArray data;
    data.reserve(maxBytes > 0 ? maxBytes + 64 : maxLines * 9);
    lines = 0;
    for (qint64 i = 0;; ++i) {
        QByteArray line;
        if (i % 13 == 12)
            line = QByteArray();
        else if (i % 50 == 7)
            line = chinese;
        else {
            const int a = int(i % 9) + 1;
            const int b = int(i / 9 % 9) + 1;
            line = QByteArray::number(a) + '+' + QByteArray::number(b) + '=' + QByteArray::number(a + b);
        }
        if (maxBytes > 0 && data.size() + line.size() + 2 > maxBytes)
            break;
        if (maxLines > 0 && lines == maxLines)
            break;
        data += line;
        data += "\r\n";
        ++lines;
    }
    return data;
}

long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: sumbly_tipsopen [--lines N | --short [--size MB | --lines N] | --empty N] "
                         "[--write FILE]\n");
    std::exit(2);
}

// The tips file's bytes; sets the number of lines.
QByteArray tipsData(bool shortSums, bool empty, double megabytes, qint64 lineCount, qint64 &lines)
{
    if (empty) {
        QByteArray data(lineCount * 2, '\n');
        for (qint64 i = 0; i < lineCount; ++i)
            data[2 * i] = '\r';
        lines = lineCount;
        return data;
    }
    if (shortSums)
        return shortTips(qint64(megabytes * 1024 * 1024), lineCount, lines);
    constexpr qint64 Chunk = 10'000;
    QByteArray data;
    for (qint64 first = 0; first < lineCount; first += Chunk)
        data += RealisticTips(int(first), int(std::min(Chunk, lineCount - first)));
    lines = lineCount;
    return data;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    double megabytes = 0;
    qint64 lineCount = 0;
    bool shortSums = false;
    bool empty = false;
    const char *writeOnly = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--short")) {
            shortSums = true;
        } else if (!std::strcmp(argv[i], "--size") && hasValue) {
            megabytes = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--lines") && hasValue) {
            lineCount = std::atoll(argv[++i]);
        } else if (!std::strcmp(argv[i], "--empty") && hasValue) {
            lineCount = std::atoll(argv[++i]);
            empty = true;
        } else if (!std::strcmp(argv[i], "--write") && hasValue) {
            writeOnly = argv[++i];
        } else {
            usage();
        }
    }
    if ((megabytes > 0 && (!shortSums || lineCount > 0)) || lineCount < 0 || (empty && (shortSums || !lineCount)))
        usage();
    if (shortSums && megabytes <= 0 && lineCount == 0)
        megabytes = 10;
    else if (!shortSums && !empty && lineCount == 0)
        lineCount = 1'000'000;

    qint64 lines = 0;
    QByteArray data = tipsData(shortSums, empty, megabytes, lineCount, lines);
    const qint64 fileBytes = data.size();
    if (writeOnly) {
        if (!writeFile(QFile::decodeName(writeOnly), data)) {
            std::fprintf(stderr, "cannot write %s\n", writeOnly);
            return 2;
        }
        std::printf("%lld lines, %.1f MB, %.1f bytes a line\n", static_cast<long long>(lines),
                    double(fileBytes) / (1024 * 1024), lines ? double(fileBytes) / double(lines) : 0.0);
        return 0;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    TApplication app(argc, argv);
    Application->Initialize();
    Application->setTitle(QStringLiteral("Sumbly"));

    QTemporaryDir folder;
    if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("database"))) {
        std::fprintf(stderr, "cannot make a temporary program folder\n");
        return 2;
    }
    if (!writeFile(folder.filePath(QStringLiteral("database/yd.qorv")), data)) {
        std::fprintf(stderr, "cannot write the tips file\n");
        return 2;
    }
    data = QByteArray();
    // The peak counts from here: the file's bytes made above are not the window's.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    refs.close();
    Application->setEnvironment(std::make_unique<BenchEnvironment>(folder.path()));

    QElapsedTimer clock;
    clock.start();
    Application->CreateForm(Form3);
    const qint64 createdMs = clock.elapsed();

    auto *list = Form3->findChild<TListView *>(QStringLiteral("ListView1"));
    if (!list) {
        std::fprintf(stderr, "the tips window has no ListView1\n");
        return 2;
    }
    PaintSpy spy;
    list->viewport()->installEventFilter(&spy);
    Form3->show();
    QElapsedTimer patience;
    patience.start();
    while (!(spy.painted && Form3->windowHandle() && Form3->windowHandle()->isExposed())) {
        if (patience.elapsed() > 600'000) {
            std::fprintf(stderr, "the tips window was not drawn within ten minutes\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const qint64 drawnMs = clock.elapsed();

    const int rows = list->Count();
    std::printf("tips file: %.1f MB, %lld lines; rows shown: %d\n", double(fileBytes) / (1024 * 1024),
                static_cast<long long>(lines), rows);
    std::printf("created (read and filled): %lld ms\n", static_cast<long long>(createdMs));
    std::printf("shown and drawn:           %lld ms\n", static_cast<long long>(drawnMs - createdMs));
    std::printf("total:                     %lld ms\n", static_cast<long long>(drawnMs));
    std::printf("peak memory (VmHWM):       %.1f MiB\n", double(peakMemoryKiB()) / 1024);
    delete Form3;
    return rows == lines ? 0 : 1;
}
