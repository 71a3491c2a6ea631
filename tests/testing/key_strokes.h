/*
 * Named key strokes, each with its key code, modifiers and the text it carries, a helper that
 * clicks a sequence of them into a widget, a stream operator that prints a sequence by name for
 * test messages, and a function that shows control characters by name. A test builds its sequence
 * from the keys namespace, sends it with Strokes and compares what a filter saw through SeenText.
 */
#pragma once
// Key presses as the X11 desktop delivers them: the key, its modifiers and
// the text it carries. Delete carries DEL there, keypad Delete no text.
#include <QString>
#include <QTest>
#include <ostream>
#include <vector>

struct KeyStroke {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

namespace keys {

// Delete and Ctrl+Delete carry DEL (127), which SeenText shows as <127>.
inline const KeyStroke Delete{"Delete", Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f")};
// The same key code as Delete, told apart only by the keypad modifier and the empty text.
inline const KeyStroke KeypadDelete{"keypad Delete", Qt::Key_Delete, Qt::KeypadModifier, QString()};
inline const KeyStroke CtrlDelete{"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, QStringLiteral("\x7f")};
inline const KeyStroke Home{"Home", Qt::Key_Home, Qt::NoModifier, QString()};
inline const KeyStroke ShiftHome{"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, QString()};
inline const KeyStroke End{"End", Qt::Key_End, Qt::NoModifier, QString()};
inline const KeyStroke Left{"Left", Qt::Key_Left, Qt::NoModifier, QString()};
inline const KeyStroke Right{"Right", Qt::Key_Right, Qt::NoModifier, QString()};
inline const KeyStroke Up{"Up", Qt::Key_Up, Qt::NoModifier, QString()};
inline const KeyStroke Down{"Down", Qt::Key_Down, Qt::NoModifier, QString()};
inline const KeyStroke Insert{"Insert", Qt::Key_Insert, Qt::NoModifier, QString()};
inline const KeyStroke F2{"F2", Qt::Key_F2, Qt::NoModifier, QString()};
inline const KeyStroke Backspace{"Backspace", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")};
inline const KeyStroke Enter{"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
inline const KeyStroke KeypadEnter{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")};
inline const KeyStroke Escape{"Escape", Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")};
// Ctrl+V carries character 22, which SeenText shows as <^V>.
inline const KeyStroke CtrlV{"Ctrl+V", Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")};
inline const KeyStroke Six{"6", Qt::Key_6, Qt::NoModifier, QStringLiteral("6")};

} // namespace keys

// Presses and releases each key in turn on the control, as the desktop's
// key events reach it.
inline void Strokes(QWidget *control, const std::vector<KeyStroke> &strokes)
{
    for (const KeyStroke &k : strokes)
        QTest::sendKeyEvent(QTest::Click, control, k.key, k.text, k.modifiers);
}

inline std::ostream &operator<<(std::ostream &out, const std::vector<KeyStroke> &strokes)
{
    for (const KeyStroke &k : strokes)
        out << (&k == &strokes.front() ? "" : ", ") << k.name;
    return out;
}

// What a key filter saw, with its control characters named.
inline QString SeenText(const QString &seen)
{
    QString named;
    for (const QChar c : seen) {
        switch (c.unicode()) {
        case 8:
            named += QStringLiteral("<BS>");
            break;
        case 13:
            named += QStringLiteral("<CR>");
            break;
        case 22:
            named += QStringLiteral("<^V>");
            break;
        case 27:
            named += QStringLiteral("<ESC>");
            break;
        default:
            // Other control characters and DEL show as their decimal code, e.g. a tab becomes <9>;
            // everything else is kept as it is.
            named += c.unicode() < 32 || c.unicode() == 127 ? QStringLiteral("<%1>").arg(c.unicode()) : QString(c);
        }
    }
    return named;
}
