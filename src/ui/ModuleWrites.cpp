#include "ModuleWrites.h"

#include "ui/BrowseModule.h"
#include "ui/EditWriteFlow.h"
#include "data/TmyDataBase.h"

namespace {

bool standsOnRow(const Dataset *ds) { return ds && !ds->isEmpty() && !ds->eof(); }

fb::Value currentKey(const BrowseModule &m)
{
    return m.textKey ? fb::Value(m.dataset->text(m.keyColumn)) : fb::Value(m.dataset->integer(m.keyColumn));
}

// Runs the form until its values are written or the user gives up. A
// failure already told (`told` set by the write) is not reported again.
bool run(TmyDataBase &db, const BrowseModule &m, WriteKind kind, const std::function<std::optional<fb::Error>()> &write,
         bool *told = nullptr)
{
    const EditWriteFlow flow{m.showEditWindow, write,
                             [&m, told](const fb::Error &error) {
                                 if (told && *told) {
                                     *told = false;
                                     return true;
                                 }
                                 return m.explain && m.explain(error);
                             },
                             kind == WriteKind::Insert ? m.insertCode : m.updateCode,
                             m.editWindow ? m.editWindow : m.formWindow};
    return flow.run(db);
}

std::optional<fb::Error> writeSteps(TmyDataBase &db, const BrowseModule &m, WriteKind kind, WriteStep standard)
{
    QList<WriteStep> steps{std::move(standard)};
    if (m.extendWrite)
        m.extendWrite(kind, steps);
    return db.tryWriteAll(steps);
}

}  // namespace

namespace ModuleWrites {

fb::Value param(const SqlParams &params, const QString &name)
{
    for (const auto &[n, v] : params)
        if (n == name)
            return v;
    return fb::Value::null();
}

bool showRow(TmyDataBase &db, const BrowseModule &m, const fb::Value &key)
{
    if (m.refresh)
        m.refresh();
    else if (!db.reopenBrowse(m.dataset, m.refreshCode))
        return false;
    if (m.textKey)
        db.gotoRow(m.dataset, m.keyColumn, key.toText());
    else
        db.gotoRow(m.dataset, m.keyColumn, key.toInteger());
    if (standsOnRow(m.dataset))
        return true;
    // The filter does not list the row: the list stands on its first row,
    // which the grid shows, so that preview, edit and delete act on the row
    // the user sees.
    m.dataset->first();
    return false;
}

bool add(TmyDataBase &db, const BrowseModule &m, bool copy, bool *rowShown)
{
    if (copy) {
        if (!standsOnRow(m.dataset))
            return false;
        m.loadCurrent();
    } else if (m.clearForm) {
        m.clearForm();
    }
    // A key taken once serves every further try: the generator is not
    // spent on each refusal.
    fb::Value key;
    bool told = false;
    const bool written = run(db, m, WriteKind::Insert, [&]() -> std::optional<fb::Error> {
        SqlParams params = m.formParams();
        if (m.generatorType > 0) {
            if (key.isNull()) {
                const int fresh = db.newKey(m.generatorType);
                if (fresh == -1) {
                    // A lost connection the data module has told in its own words.
                    if (db.isConnected())
                        db.reportError(m.noKeyMessage, false, m.noKeyCode ? m.noKeyCode : m.insertCode);
                    told = true;
                    return fb::Error(-901, m.noKeyMessage);
                }
                key = fresh;
            }
            params.prepend({m.keyColumn, key});
        } else {
            key = param(params, m.keyColumn);
        }
        return writeSteps(db, m, WriteKind::Insert, {m.holder->insertSql, params});
    }, &told);
    const bool shown = written && showRow(db, m, key);
    if (rowShown)
        *rowShown = shown;
    return written;
}

bool edit(TmyDataBase &db, const BrowseModule &m)
{
    if (!standsOnRow(m.dataset))
        return false;
    // As stored: a text key brought in by the import may end in blanks.
    const fb::Value oldKey = currentKey(m);
    m.loadCurrent();
    fb::Value written = oldKey;
    const bool done = run(db, m, WriteKind::Update, [&]() -> std::optional<fb::Error> {
        SqlParams params = m.formParams();
        if (m.textKey) {
            const fb::Value typed = param(params, m.keyColumn);
            written = typed.isNull() ? oldKey : typed;
        }
        params.append({m.keyParameter, oldKey});
        return writeSteps(db, m, WriteKind::Update, {m.holder->updateSql, params, true});
    });
    if (done)
        showRow(db, m, written);
    return done;
}

}  // namespace ModuleWrites
