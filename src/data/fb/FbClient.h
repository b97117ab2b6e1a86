#pragma once

// A thin RAII layer over the Firebird OO API: attachments, transactions with
// explicit parameters, statements prepared in SQL dialect 1 with named
// parameters, and result sets held compactly in memory. Every failure is
// thrown as fb::Error carrying the SQLCODE and the server's message.

#include "FbError.h"
#include "FbValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace fb {

// Character set id of Windows-1250 texts, the connection character set.
constexpr unsigned kCharsetWin1250 = 51;
// How long an attach waits for a server that does not answer.
constexpr int kConnectTimeoutSeconds = 15;
// How long one call to a server may go without an answer (a hung or frozen
// server, a cable pulled without the peer closing) before another thread
// aborts it: the client side of the connection is closed and the call fails
// as a lost connection. Longer than any lock time-out the program sets.
constexpr int kCallTimeoutSeconds = 20;

class CallWatch;

class Attachment {
public:
    Attachment();
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    // Attaches with the connection character set WIN1250. A plain path opens
    // the file with the embedded engine, "host:path" goes to a server.
    void attach(const QString &location, const QString &user, const QString &password);
    // Creates a database in SQL dialect 1 with the default character set
    // WIN1250 and keeps the new attachment (connection character set
    // WIN1250). The user and password travel as parameters, never as text
    // of a statement. Fails when something exists at the location.
    void createDatabase(const QString &location, const QString &user, const QString &password);
    // Deletes the attached database and closes the attachment; throws (and
    // stays attached) when the server refuses, e.g. while others use it.
    void dropDatabase();
    // Closes the attachment; errors while closing are swallowed.
    void detach() noexcept;
    bool isAttached() const { return m_att != nullptr; }
    Firebird::IAttachment *handle() const { return m_att; }

    // The bound of one call to a server, in milliseconds; 0 never aborts.
    // Calls of the embedded engine are never aborted: they wait for the
    // disk, not for another machine.
    void setCallTimeout(int milliseconds) { m_callTimeoutMs = milliseconds; }
    int callTimeout() const { return m_callTimeoutMs; }
    // Whether a call on this attachment was aborted by the bound or by
    // abortCallsInProgress(); the attachment is then dead. Cleared by the
    // next attach.
    bool callWasAborted() const { return m_aborted; }
    // Aborts every call to a server that is under way now, on every
    // attachment, as if its bound had run out (a signal asking the program
    // to end must not wait for a frozen server). Calls started later go on.
    // Safe in a signal handler: it only notes the moment for the watching
    // thread.
    static void abortCallsInProgress() noexcept;

private:
    friend class CallWatch;
    Firebird::IAttachment *m_att = nullptr;
    // Written by the thread making the calls; the watching thread reads the
    // call's start and takes m_handleLock before it touches m_att.
    std::mutex m_handleLock;
    std::atomic<qint64> m_callStarted{0};  // steady clock ms, 0 while no call is under way
    std::atomic<int> m_callTimeoutMs{kCallTimeoutSeconds * 1000};
    std::atomic<bool> m_aborted{false};
    int m_callDepth = 0;
    bool m_remote = false;
};

// Transaction parameter tags.
enum class TxMode {
    ServerDefault,     // concurrency, wait, read-write
    ReadCommitted,     // wait, read committed, read-write
    ReadOnlyCommitted,  // read only, wait, read committed (record versions)
    ReadOnlySnapshot,   // read only, wait, concurrency: its statements all see the database as it was at its start
    ReadCommittedLatest  // wait, read committed, read-write, no record versions: a row another transaction is
                         // changing is waited for and read as that transaction leaves it
};

class Transaction {
public:
    Transaction(Attachment &att, TxMode mode) : m_att(att), m_mode(mode) {}
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Seconds a write waits for a row locked by another transaction before
    // failing with a lock time-out; 0 waits without end. Used by start().
    void setLockTimeout(int seconds) { m_lockTimeout = seconds; }
    int lockTimeout() const { return m_lockTimeout; }

    void start();
    void commit();
    void rollback();
    // Rolls back if active; never throws (used on error paths and shutdown).
    void rollbackQuietly() noexcept;
    // Forgets the handle without a server call, after the attachment died.
    void forget() noexcept;
    bool isActive() const { return m_tra != nullptr; }
    Firebird::ITransaction *handle() const { return m_tra; }
    Attachment &attachment() const { return m_att; }

private:
    Attachment &m_att;
    TxMode m_mode;
    int m_lockTimeout = 0;
    Firebird::ITransaction *m_tra = nullptr;
};

// Column description of a result.
struct Column {
    enum class Kind { Integer, Float, Text };
    QString name;       // alias (as the select list names it), upper case
    Kind kind = Kind::Text;
    bool fixedChar = false;  // CHAR(n): blank padded
};

// Rows of a query held compactly: per column one tag byte (NULL, or the
// size of what follows), then an integer in as few bytes as its value needs,
// a double, or the raw Windows-1250 bytes of a text. A text met again in its
// column (the descriptions a join brings, a status, a first name) is kept
// once and referred to by number. Texts are decoded only when read, so a
// result of 100,000 rows costs little more than fetching it. Rows go into
// blocks that never move: a growing result is never copied, and holds hardly
// more memory than its rows. Copies share the blocks (a result is not
// changed once fetched).
class ResultSet {
public:
    const std::vector<Column> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int columnIndex(const QString &name) const;  // -1 when missing; case-insensitive
    qsizetype rowCount() const { return qsizetype(m_rowStart.size()); }

    bool isNull(qsizetype row, int col) const;
    qint64 integer(qsizetype row, int col) const;  // texts parsed, floats rounded
    double floating(qsizetype row, int col) const;
    QString text(qsizetype row, int col) const;    // numbers in plain decimal form
    Value value(qsizetype row, int col) const;
    // Raw bytes of a text cell (Windows-1250), for fast comparisons.
    std::string_view rawText(qsizetype row, int col) const;

    void clear();

    class TextKeeper;  // used while fetching

private:
    friend class Statement;
    const char *cell(qsizetype row, int col) const;
    std::string_view textAt(const char *cell) const;
    // Forgets the rows but keeps the blocks no copy shares, for the next
    // fetch to fill: reading a large result again takes no fresh memory.
    void recycle();

    // Room for a row of at most that many bytes; finishRow() says how many
    // it took.
    char *beginRow(qsizetype maxSize);
    void finishRow(const char *end);

    static constexpr qsizetype kBlockSize = 1 << 20;
    std::vector<Column> m_columns;
    // Texts kept once and referred to from their cells (in the blocks).
    struct Shared {
        const char *data;
        qsizetype size;
    };
    std::vector<Shared> m_shared;
    struct Block {
        std::shared_ptr<char[]> data;
        qsizetype size = 0;
    };
    std::vector<Block> m_blocks;
    std::vector<Block> m_spare;  // recycled blocks of kBlockSize
    qsizetype m_blockUsed = 0;   // bytes used in the last block
    qsizetype m_blockLimit = 0;  // its size
    std::vector<const char *> m_rowStart;
};

// The id of a blob: what a BLOB column holds and what a statement binds.
// In a result set it reads as a text of 16 hexadecimal digits.
struct BlobId {
    quint32 high = 0;
    quint32 low = 0;
    QString text() const;
    static BlobId fromText(const QString &text, bool *ok = nullptr);
};

// One blob read or written in segments, so a large content never has to be
// held in memory whole. A blob being written that is not closed is
// cancelled, and never becomes part of the database.
class Blob {
public:
    explicit Blob(Transaction &tra) : m_tra(tra) {}
    ~Blob();
    Blob(const Blob &) = delete;
    Blob &operator=(const Blob &) = delete;

    // A new empty blob, open for write().
    void create();
    // Appends the bytes, in segments of at most kSegment bytes.
    void write(const char *data, qsizetype size);
    // An existing blob, open for read().
    void open(const BlobId &id);
    // Up to `size` bytes into `data`; 0 at the end of the blob.
    qsizetype read(char *data, qsizetype size);
    // Ends a write (the blob is stored) or a read.
    void close();
    BlobId id() const { return m_id; }

    static constexpr qsizetype kSegment = 32768;

private:
    Transaction &m_tra;
    void *m_blob = nullptr;  // Firebird::IBlob
    BlobId m_id;
    bool m_writing = false;
};

class Statement {
public:
    explicit Statement(Attachment &att);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares the text in dialect 1 within the transaction. ":NAME"
    // parameters (outside quotes) become positional ones bound by name.
    void prepare(Transaction &tra, const QString &sql);
    bool isPrepared() const;
    void close() noexcept;  // frees the cursor and the prepared statement

    QStringList parameterNames() const;  // distinct names in order of first use
    bool hasParameter(const QString &name) const;
    // Sets every occurrence of the parameter; throws for an unknown name.
    void bind(const QString &name, const Value &value);
    // Binds a blob written before in the statement's transaction.
    void bindBlob(const QString &name, const BlobId &id);
    void clearBindings();

    // Executes a statement that returns no rows (or a singleton row, ignored);
    // returns the number of rows it inserted, updated or deleted.
    qint64 execute();
    // The same without asking how many rows it touched, which costs the
    // server an information request of its own, about as much again as
    // the conversions of a small insert: for an INSERT ... VALUES into a
    // table, which adds its one row or fails.
    void executeWithoutCount();
    // Opens the cursor and fetches every row into the result set.
    void fetchAll(ResultSet &into);
    // Opens the cursor and fetches up to limit rows (for "is there a row").
    void fetch(ResultSet &into, qsizetype limit);

private:
    qint64 run(bool count);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Splits ":NAME" parameters out of a statement text; exposed for tests.
struct ParsedSql {
    QString text;            // with ? in place of each parameter
    QStringList positions;   // parameter name at each position, upper case
};
ParsedSql parseNamedParameters(const QString &sql);

// Whether the location names a server ("host:path", "host/port:path")
// rather than a file the embedded engine opens.
bool isServerLocation(const QString &location);

}  // namespace fb
