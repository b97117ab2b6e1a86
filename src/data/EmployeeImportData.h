#pragma once

#include "fb/FbClient.h"

#include <QHash>
#include <QStringList>
#include <QString>
#include <memory>
#include <optional>

class TmyDataBase;

// One employee as the import inserts it: the dictionary keys as texts, as
// verification found them ("-1" for none).
struct ImportedEmployee {
    QString nrew, imie, nazwisko, status, ck, stanowisko, kategoria, inne;
};

// The statements of the employee import on the data module's connection.
// Verification looks rows up in one read-committed transaction of its own
// (each lookup sees what is committed at that moment, as a transaction per
// lookup would) with its statements prepared once; the import inserts in one
// write transaction, all rows or none. Every call may throw fb::Error.
class EmployeeImportData {
public:
    enum class Dictionary { CostGroup, Position, Category };

    static const QString kNumberExistsSql;
    static const QString kCostGroupSql;
    static const QString kPositionSql;
    static const QString kCategorySql;

    explicit EmployeeImportData(TmyDataBase &db);
    // Rolls back whatever is still open.
    ~EmployeeImportData();
    EmployeeImportData(const EmployeeImportData &) = delete;
    EmployeeImportData &operator=(const EmployeeImportData &) = delete;

    TmyDataBase &database() const { return m_db; }

    void beginLookups();
    bool numberExists(const QString &nrew);
    // IDSLOWNIKI of the first entry whose OPIS equals the text exactly.
    std::optional<qint64> dictionaryKey(Dictionary dictionary, const QString &text);
    void endLookups() noexcept;

    void beginImport();
    void insert(const ImportedEmployee &employee);
    void commitImport();
    void rollbackImport() noexcept;
    bool importActive() const { return m_write.isActive(); }

private:
    TmyDataBase &m_db;
    fb::Transaction m_read;
    fb::Transaction m_write;
    fb::Statement m_number;
    fb::Statement m_costGroup;
    fb::Statement m_position;
    fb::Statement m_category;
    fb::Statement m_insert;
    QStringList m_added;  // numbers inserted in this import, for its history
    // Within one verification a dictionary text is looked up once.
    QHash<QString, std::optional<qint64>> m_found[3];
};
