#include "IniFile.h"

#include "SafeFile.h"

#include <QSet>
#include <optional>
#include <vector>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One physical line of the file. Only section headers and key lines are
// interpreted; every other line (comments, blanks, junk) is carried through
// untouched so that hand edits and entries of other programs survive a save.
struct Line {
    enum Kind { Other, Section, Key };
    Kind kind = Other;
    QString text;   // the line as read, or as we composed it
    QString name;   // section name or key name, as spelled in the file
    QString value;  // raw value of a key line

    static Line parse(const QString &raw)
    {
        Line line;
        line.text = raw;
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            return line;
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close > 0) {
                line.kind = Section;
                line.name = trimmed.mid(1, close - 1).trimmed();
            }
            return line;
        }
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        if (eq < 0)
            return line;
        const QString key = raw.left(eq).trimmed();
        if (key.isEmpty())
            return line;
        // Only the blanks next to "=" are separators; anything further right
        // belongs to the value, as the program wrote it.
        qsizetype start = eq + 1;
        while (start < raw.size() && isBlank(raw.at(start)))
            ++start;
        line.kind = Key;
        line.name = key;
        line.value = raw.mid(start);
        return line;
    }

    static Line section(const QString &name)
    {
        Line line;
        line.kind = Section;
        line.name = name;
        line.text = QLatin1Char('[') + name + QLatin1Char(']');
        return line;
    }

    static Line key(const QString &name, const QString &value)
    {
        Line line;
        line.kind = Key;
        line.name = name;
        line.value = value;
        line.text = name + QLatin1Char('=') + value;
        return line;
    }
};

}  // namespace

struct IniFile::Impl {
    QString path;
    std::vector<Line> lines;
    bool utf8Bom = false;
    bool crlf = false;
    mutable bool windows1250 = false;
    bool refused = false;
    mutable QString error;
    SafeFile::WriteMode mode;

    // Calls f(index) for every key line of every section of that name. A
    // section may occur more than once in a hand-edited file; reading takes
    // the first hit, and writing keeps to the same hit, so both agree.
    template <typename F>
    void forEachKeyLine(const QString &sectionName, F f) const
    {
        bool inSection = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line &line = lines[i];
            if (line.kind == Line::Section)
                inSection = sameName(line.name, sectionName);
            else if (inSection && line.kind == Line::Key)
                f(i);
        }
    }

    std::optional<size_t> findKey(const QString &sectionName, const QString &keyName) const
    {
        std::optional<size_t> found;
        forEachKeyLine(sectionName, [&](size_t i) {
            if (!found && sameName(lines[i].name, keyName))
                found = i;
        });
        return found;
    }

    std::optional<size_t> findSection(const QString &sectionName) const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Section && sameName(lines[i].name, sectionName))
                return i;
        return std::nullopt;
    }

    // Where a new key of the section goes: after its last key line, so that
    // comments or blank lines closing the section stay where they were.
    size_t insertionPoint(size_t sectionIndex) const
    {
        size_t at = sectionIndex + 1;
        for (size_t i = sectionIndex + 1; i < lines.size() && lines[i].kind != Line::Section; ++i)
            if (lines[i].kind == Line::Key)
                at = i + 1;
        return at;
    }
};

IniFile::IniFile(QString path)
    : d(std::make_unique<Impl>())
{
    d->path = std::move(path);
    reload();
}

IniFile::~IniFile() = default;

const QString &IniFile::path() const
{
    return d->path;
}

void IniFile::reload()
{
    d->lines.clear();
    d->utf8Bom = false;
    d->crlf = false;
    d->windows1250 = false;
    d->refused = false;
    d->error.clear();

    SafeFile::Content file = SafeFile::readRegular(d->path, SafeFile::SettingsLimit);
    if (file.status == SafeFile::Content::Refused) {
        d->refused = true;
        d->error = file.error;
    }
    if (!file.ok())
        return;
    QByteArray &bytes = file.bytes;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        d->utf8Bom = true;
        bytes.remove(0, 3);
    }
    d->crlf = bytes.contains("\r\n");

    bool utf8 = true;
    QString content = SafeFile::decodeText(bytes, &utf8);
    d->windows1250 = !utf8 && !d->utf8Bom;
    content.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    content.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList rawLines = content.split(QLatin1Char('\n'));
    // A final line break does not start another line.
    if (!rawLines.isEmpty() && rawLines.last().isEmpty())
        rawLines.removeLast();
    d->lines.reserve(size_t(rawLines.size()));
    for (const QString &raw : std::as_const(rawLines))
        d->lines.push_back(Line::parse(raw));
}

bool IniFile::save() const
{
    if (d->refused) {
        d->error = QStringLiteral("Plik %1 nie został zapisany, bo nie dało się go odczytać.").arg(d->path);
        return false;
    }
    const QString eol = d->crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString content;
    for (const Line &line : d->lines)
        content += line.text + eol;
    QByteArray bytes;
    // A character Windows-1250 cannot hold would be lost in it: such a file
    // moves to UTF-8, which the next reading recognises.
    if (d->windows1250 && !SafeFile::encodeWindows1250(content, &bytes))
        d->windows1250 = false;
    if (!d->windows1250) {
        bytes = content.toUtf8();
        if (d->utf8Bom)
            bytes.prepend("\xEF\xBB\xBF");
    }
    d->error.clear();
    return SafeFile::replaceFile(d->path, bytes, d->mode, &d->error);
}

QString IniFile::errorString() const
{
    return d->error;
}

void IniFile::setFileMode(unsigned mode, bool forced)
{
    d->mode = {mode, forced};
}

bool IniFile::hasSection(const QString &section) const
{
    return d->findSection(section).has_value();
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return d->findKey(section, key).has_value();
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    QSet<QString> seen;
    d->forEachKeyLine(section, [&](size_t i) {
        const QString &name = d->lines[i].name;
        const QString folded = name.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            result.append(name);
        }
    });
    return result;
}

QStringList IniFile::sections() const
{
    QStringList result;
    QSet<QString> seen;
    for (const Line &line : d->lines) {
        if (line.kind != Line::Section)
            continue;
        const QString folded = line.name.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            result.append(line.name);
        }
    }
    return result;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const auto at = d->findKey(section, key);
    return at ? d->lines[*at].value : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const auto at = d->findKey(section, key);
    if (!at)
        return def;
    bool ok = false;
    const int value = d->lines[*at].value.trimmed().toInt(&ok);
    return ok ? value : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break inside a value would split it into lines of its own.
    QString flat = value;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));

    if (const auto at = d->findKey(section, key)) {
        d->lines[*at] = Line::key(key, flat);
        // Drop later spellings of the same key so no stale value lingers
        // behind the one that is read.
        std::vector<size_t> duplicates;
        d->forEachKeyLine(section, [&](size_t i) {
            if (i != *at && sameName(d->lines[i].name, key))
                duplicates.push_back(i);
        });
        for (auto it = duplicates.rbegin(); it != duplicates.rend(); ++it)
            d->lines.erase(d->lines.begin() + std::ptrdiff_t(*it));
        return;
    }
    if (const auto sectionAt = d->findSection(section)) {
        const size_t at = d->insertionPoint(*sectionAt);
        d->lines.insert(d->lines.begin() + std::ptrdiff_t(at), Line::key(key, flat));
        return;
    }
    d->lines.push_back(Line::section(section));
    d->lines.push_back(Line::key(key, flat));
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    std::vector<size_t> matches;
    d->forEachKeyLine(section, [&](size_t i) {
        if (sameName(d->lines[i].name, key))
            matches.push_back(i);
    });
    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
        d->lines.erase(d->lines.begin() + std::ptrdiff_t(*it));
}

void IniFile::removeSection(const QString &section)
{
    std::vector<Line> kept;
    kept.reserve(d->lines.size());
    bool dropping = false;
    for (Line &line : d->lines) {
        if (line.kind == Line::Section)
            dropping = sameName(line.name, section);
        if (!dropping)
            kept.push_back(std::move(line));
    }
    d->lines = std::move(kept);
}
