#pragma once
// Memory the program holds without need, given back to the system.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace platform {

// Gives back the heap's free memory and the pages of font files that are
// mapped but no longer read. Font files are mapped whole, and the system
// reads a large span around each glyph that is loaded, so a few hundred
// Chinese glyphs keep megabytes of each font resident; once the glyphs are
// drawn and cached, those pages are let go, and later reads of the fonts
// take only the pages they need. What the fonts hold is read anew from
// them when it is needed.
void ReturnUnusedMemory();

// A read-only mapping of a font file.
struct FontMapping {
    quintptr start = 0;
    quintptr end = 0;
    QByteArray path;

    bool operator==(const FontMapping &) const = default;
};

// The read-only mappings of font files among the mappings of a process, in
// the form of /proc/<pid>/maps.
QList<FontMapping> FontMappings(QByteArrayView maps);

} // namespace platform
