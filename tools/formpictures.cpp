// formpictures: lists the pictures a form's components draw, as C++.
// Usage: formpictures FORM.ui OUTPUT.cpp HEADER FUNCTION
//
// A component with a "picture" draws it at its own size, or stretched over
// its geometry when "stretch" is on; one with a "glyph" draws it at its
// "iconSize". OUTPUT defines FUNCTION, declared in HEADER, returning them as
// platform::PictureUse, in the form's order.

#include <QFile>
#include <QSaveFile>
#include <QSize>
#include <QString>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

struct Use {
    QString component;
    QString path;
    QSize size;
    bool glyph;
};

int fail(const QString &message)
{
    std::fprintf(stderr, "formpictures: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// The width and height inside a <rect> or <size> element.
QSize readSize(QXmlStreamReader &xml)
{
    QSize size;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("width"))
            size.setWidth(xml.readElementText().toInt());
        else if (xml.name() == QLatin1String("height"))
            size.setHeight(xml.readElementText().toInt());
        else
            xml.skipCurrentElement();
    }
    return size;
}

// The first child element's text, or its size for <rect> and <size>.
struct Value {
    QString text;
    QSize size;
};

Value readValue(QXmlStreamReader &xml)
{
    Value value;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("rect") || xml.name() == QLatin1String("size"))
            value.size = readSize(xml);
        else
            value.text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    }
    return value;
}

void readWidget(QXmlStreamReader &xml, QList<Use> &uses);

// The widgets within another element, such as a layout's items.
void readNested(QXmlStreamReader &xml, QList<Use> &uses)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("widget"))
            readWidget(xml, uses);
        else
            readNested(xml, uses);
    }
}

// A <widget> and its children, the widget's own picture first.
void readWidget(QXmlStreamReader &xml, QList<Use> &uses)
{
    const QString name = xml.attributes().value(QLatin1String("name")).toString();
    QSize geometry, iconSize;
    QString picture, glyph;
    bool stretch = false;
    QList<Use> children;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("widget")) {
            readWidget(xml, children);
        } else if (xml.name() == QLatin1String("property")) {
            const QString property = xml.attributes().value(QLatin1String("name")).toString();
            const Value value = readValue(xml);
            if (property == QLatin1String("geometry"))
                geometry = value.size;
            else if (property == QLatin1String("iconSize"))
                iconSize = value.size;
            else if (property == QLatin1String("picture"))
                picture = value.text;
            else if (property == QLatin1String("glyph"))
                glyph = value.text;
            else if (property == QLatin1String("stretch"))
                stretch = value.text == QLatin1String("true");
        } else {
            readNested(xml, children);
        }
    }
    if (!picture.isEmpty())
        uses.append({name, picture, stretch ? geometry : QSize(), false});
    if (!glyph.isEmpty())
        uses.append({name, glyph, iconSize, true});
    uses.append(children);
}

QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QStringLiteral("QStringLiteral(\"%1\")").arg(quoted);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return fail(QStringLiteral("usage: formpictures FORM.ui OUTPUT.cpp HEADER FUNCTION"));
    const QString formPath = QString::fromLocal8Bit(argv[1]);
    QFile form(formPath);
    if (!form.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(formPath));
    QXmlStreamReader xml(&form);
    QList<Use> uses;
    if (xml.readNextStartElement())
        readNested(xml, uses);
    if (xml.hasError())
        return fail(QStringLiteral("%1:%2: %3").arg(formPath).arg(xml.lineNumber()).arg(xml.errorString()));
    for (const Use &use : uses) {
        if ((use.size.isEmpty() && use.size.isValid()) || (use.glyph && !use.size.isValid()))
            return fail(QStringLiteral("%1: %2 draws %3 at no size").arg(formPath, use.component, use.path));
    }

    QString code = QStringLiteral("// Made by the build from %1: the pictures its components draw.\n"
                                  "#include \"%2\"\n\n"
                                  "QList<platform::PictureUse> %3()\n{\n    return {\n")
                       .arg(QString::fromLocal8Bit(argv[1]).section(QLatin1Char('/'), -1),
                            QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    for (const Use &use : uses) {
        const QString size = use.size.isValid()
                                 ? QStringLiteral("QSize(%1, %2)").arg(use.size.width()).arg(use.size.height())
                                 : QStringLiteral("QSize()");
        code += QStringLiteral("        {%1, %2, %3},\n").arg(literal(use.component), literal(use.path), size);
    }
    code += QStringLiteral("    };\n}\n");

    const QString outputPath = QString::fromLocal8Bit(argv[2]);
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(code.toUtf8()) < 0 || !output.commit())
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    return 0;
}
