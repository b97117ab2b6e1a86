#pragma once

#include "fb/FbClient.h"

#include <QStringList>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class TmyDataBase;

// One employee as the import inserts it: the dictionary keys as texts, as
// verification found them ("-1" for none).
struct ImportedEmployee {
    QString nrew, imie, nazwisko, status, ck, stanowisko, kategoria, inne;
};

// The statements of the employee import on the data module's connection.
// Verification reads in one read-only read-committed transaction of its own: which
// of the sheet's employee numbers are taken, when it begins, a hundred
// numbers to a statement (a lookup per row would cost a round trip each,
// reading every number of a large register more than the sheet needs), and
// the dictionary texts with statements prepared once; the import inserts
// in one write transaction, all rows or none. Every call may throw
// fb::Error.
class EmployeeImportData {
public:
    enum class Dictionary { CostGroup, Position, Category };

    // The taken numbers among kNumbersAtOnce: ":N0" to ":N99".
    static const QString kNumbersSql;
    static constexpr int kNumbersAtOnce = 100;
    static const QString kCostGroupSql;
    static const QString kPositionSql;
    static const QString kCategorySql;

    explicit EmployeeImportData(TmyDataBase &db);
    // Rolls back whatever is still open.
    ~EmployeeImportData();
    EmployeeImportData(const EmployeeImportData &) = delete;
    EmployeeImportData &operator=(const EmployeeImportData &) = delete;

    TmyDataBase &database() const { return m_db; }

    // `numbers`: the sheet's numbers numberExists() will be asked about.
    void beginLookups(const QStringList &numbers);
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
    fb::Statement m_costGroup;
    fb::Statement m_position;
    fb::Statement m_category;
    fb::Statement m_insert;
    // The sheet's numbers taken when the verification began, as the database
    // compares them: Windows-1250 bytes without trailing blanks.
    std::unordered_set<std::string> m_numbers;
    QStringList m_added;  // numbers inserted in this import, for its history
    // Within one verification a dictionary text is looked up once. Hashed
    // as plain characters: a text's seeded hash costs more than the row.
    struct TextHash {
        size_t operator()(const QString &text) const noexcept
        {
            return std::hash<std::u16string_view>()(
                std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
        }
    };
    std::unordered_map<QString, std::optional<qint64>, TextHash> m_found[3];
};
