/*
 * Wraps the Firebird client interfaces: attachments, transactions, prepared statements with named
 * parameters, blobs and a compact in-memory result set. Every client call reports into a Status
 * whose check() throws fb::Error with the gds codes and the first operating-system error.
 * CallWatch marks a server call as under way on its Attachment, and one Watcher thread polls every
 * attachment about each 100 ms, aborting a call past its bound or begun before an end request.
 * Statement::prepare turns :NAME parameters into ? places, bind fills them, and execute or fetch
 * build an input message whose layout is reused while the value kinds stay the same; fetched rows
 * are packed into tagged cells in ResultSet blocks, with repeated texts kept once by TextKeeper.
 */
#include "FbClient.h"

#include "EndRequest.h"

#include "Win1250.h"

#include <firebird/Interface.h>

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <thread>
#include <time.h>

using namespace Firebird;

namespace {

IMaster *master()
{
    // A function-local static, so the master interface is fetched once, on first use, even from
    // several threads; every other interface here comes from it.
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *util() { return master()->getUtilInterface(); }

// A status vector that disposes itself; check() turns a failure into fb::Error.
class Status {
public:
    Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    // Taking the address of a Status yields its CheckStatusWrapper, so `&st` can be passed
    // straight to every client call that wants a status.
    CheckStatusWrapper *operator&() { return &m_wrapper; }
    bool failed() const { return m_wrapper.getState() & IStatus::STATE_ERRORS; }
    void check();

private:
    IStatus *m_status;
    CheckStatusWrapper m_wrapper;
};

// Server messages are read as UTF-8; bytes that are not valid UTF-8 show up as replacement
// characters, and the text is then read as Windows-1250 instead.
QString messageText(const char *buffer)
{
    const QByteArray bytes(buffer);
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = fb::win1250::decode(bytes.constData(), bytes.size());
    return text.trimmed();
}

void Status::check()
{
    if (!failed())
        return;
    // The message and the codes are copied out before init() clears the wrapper, and the exception
    // carries the copies, so the status can be disposed as the stack unwinds.
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, &m_wrapper);
    const ISC_STATUS *vector = m_wrapper.getErrors();
    const int sqlCode = int(isc_sqlcode(vector));
    // The codes say what happened; the text is for people and the log.
    std::vector<qint64> codes;
    int osError = 0;
    // The vector is pairs of a kind and a value up to isc_arg_end, except isc_arg_cstring, which
    // carries a length and a pointer and so takes two slots after its kind. Every gds code is kept
    // in order; only the first operating-system error is.
    for (const ISC_STATUS *p = vector; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_cstring) {
            p += 2;
            continue;
        }
        const ISC_STATUS value = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(qint64(value));
        else if ((kind == isc_arg_unix || kind == isc_arg_win32) && osError == 0)
            osError = int(value);
    }
    QString text = messageText(buffer);
    m_wrapper.init();
    throw fb::Error(sqlCode, text, std::move(codes), osError);
}

QByteArray pathBytes(const QString &path) { return path.toLocal8Bit(); }

qint64 steadyMs()
{
    // CLOCK_MONOTONIC, as steady_clock, but callable in a signal handler.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Example: 5 s and 250,000,000 ns give 5250 ms.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Calls to a server that started before this moment are aborted (set by
// abortCallsInProgress, from a signal handler).
std::atomic<qint64> g_abortStartedBefore{0};

// One thread watches the calls of every attachment: a call to a server
// that has gone on longer than its bound, or that was under way when the
// program was asked to end, is aborted with fb_cancel_abort, which closes
// the client side of the connection; the blocked call then returns with a
// network error.
class Watcher {
public:
    // Destroyed at program exit like any function-local static; its destructor stops and joins the
    // thread.
    static Watcher &instance()
    {
        static Watcher w;
        return w;
    }
    void add(fb::Attachment *att)
    {
        std::lock_guard lock(m_mutex);
        m_watched.push_back(att);
    }
    // run() holds m_mutex through each pass over m_watched, so once remove() returns no check is
    // under way on this attachment and none will start; ~Attachment calls it before the object is
    // freed.
    void remove(fb::Attachment *att)
    {
        std::lock_guard lock(m_mutex);
        m_watched.erase(std::remove(m_watched.begin(), m_watched.end(), att), m_watched.end());
    }
    // Started with the first call to a server, so a program that never
    // talks to one has no thread.
    void ensureRunning()
    {
        std::lock_guard lock(m_mutex);
        // The thread captures this; the instance outlives it, as the destructor joins it.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    ~Watcher()
    {
        {
            std::lock_guard lock(m_mutex);
            // m_stop is set under the lock the thread waits with, and notify_all wakes it at once,
            // so join() does not wait out a 100 ms tick.
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run();
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<fb::Attachment *> m_watched;
    std::thread m_thread;
    bool m_stop = false;
};

}  // namespace

namespace fb {

// Marks a call to a server as under way for as long as it lives. Nested
// watches (a fetch inside an execute) count as one call.
class CallWatch {
public:
    // Only calls on a server location (m_remote) are timed; calls to the embedded engine are never
    // aborted. Only the outermost watch sets the start: an outer watch takes the depth from 0 to 1
    // and stamps the time, a nested one goes 1 to 2 and back without change, and the outer one's
    // end returns to 0 and clears the start, which means no call under way.
    explicit CallWatch(Attachment &att) : m_att(att), m_counted(att.m_remote)
    {
        if (m_counted && m_att.m_callDepth++ == 0) {
            m_att.m_callStarted = steadyMs();
            Watcher::instance().ensureRunning();
        }
    }
    ~CallWatch()
    {
        if (m_counted && --m_att.m_callDepth == 0)
            m_att.m_callStarted = 0;
    }
    CallWatch(const CallWatch &) = delete;
    CallWatch &operator=(const CallWatch &) = delete;
    // The server answered: a long reading that keeps receiving rows is not
    // a frozen server.
    void answered()
    {
        // Restarting the clock lets the bound measure the silence since the last row rather than
        // the whole read; after an abort the start is left as it is.
        if (m_counted && !m_att.m_aborted)
            m_att.m_callStarted = steadyMs();
    }

    // On the watching thread: aborts the call under way when it is due.
    static void check(Attachment &att, qint64 now)
    {
        // A start of 0 means no call is under way, and an attachment already aborted is left
        // alone.
        const qint64 started = att.m_callStarted;
        if (started == 0 || att.m_aborted)
            return;
        const int bound = att.m_callTimeoutMs;
        const bool overdue = bound > 0 && now - started >= bound;
        // With no end request g_abortStartedBefore is 0 and every start is at least 0, so only an
        // overdue call goes on. Example: an end request at 1000 ms stores 1001; a call started at
        // 900 is aborted, one started at 1200 is not unless overdue.
        if (!overdue && started >= g_abortStartedBefore)
            return;
        // Checked again under the handle lock, which attach, createDatabase and detach also take
        // when they change m_att: a call that ended meanwhile has cleared m_callStarted and is not
        // aborted, and a detached handle is never cancelled.
        std::lock_guard lock(att.m_handleLock);
        if (!att.m_att || att.m_callStarted != started)
            return;
        // m_aborted is set before the cancel, so answered() stops moving the start and no later
        // pass aborts again; attach and createDatabase clear it.
        att.m_aborted = true;
        Status st;
        att.m_att->cancelOperation(&st, fb_cancel_abort);
    }

private:
    Attachment &m_att;
    const bool m_counted;
};

}  // namespace fb

void Watcher::run()
{
    // wait_for is woken early only by the destructor; otherwise every attachment is checked once
    // per 100 ms tick, so a bound is acted on up to one tick late.
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        m_wake.wait_for(lock, std::chrono::milliseconds(100));
        const qint64 now = steadyMs();
        for (fb::Attachment *att : m_watched)
            fb::CallWatch::check(*att, now);
    }
}

bool fb::isServerLocation(const QString &location)
{
    // "host:path" or "host/port:path".
    static const QRegularExpression remote(QStringLiteral(R"(^([\w.-]+|\[[0-9A-Fa-f:]+\])(/\w+)?:)"));
    // Examples that match: "srv:/data/x.fdb", "srv/3050:x", "[::1]:x"; a path starting with '/'
    // does not.
    return remote.match(location).hasMatch();
}

// The + 1 makes calls started within the current millisecond count too, as check() aborts starts
// strictly before the mark; it also keeps the mark above 0, which endRequested reads as no
// request.
void fb::Attachment::abortCallsInProgress() noexcept { g_abortStartedBefore = steadyMs() + 1; }

bool fb::endRequested() noexcept { return g_abortStartedBefore != 0; }

void fb::clearEndRequest() noexcept { g_abortStartedBefore = 0; }

// ---------------------------------------------------------------------------

fb::Error::Error(int sqlCode, const QString &message, std::vector<qint64> iscCodes, int osError)
    : std::runtime_error(message.toStdString()),
      m_sqlCode(sqlCode),
      m_message(message),
      m_iscCodes(std::move(iscCodes)),
      m_osError(osError)
{
}

bool fb::Error::hasIscCode(qint64 code) const
{
    return std::find(m_iscCodes.begin(), m_iscCodes.end(), code) != m_iscCodes.end();
}

// Any of these codes anywhere in the chain counts, not only the first one.
bool fb::Error::connectionLost() const
{
    static const qint64 lost[] = {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                                  isc_conn_lost,     isc_att_shutdown, isc_shutdown,      isc_shutinprog,
                                  isc_connect_reject, isc_bad_db_handle};
    return std::any_of(std::begin(lost), std::end(lost), [this](qint64 code) { return hasIscCode(code); });
}

bool fb::Error::lockConflict() const
{
    static const qint64 conflicts[] = {isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout};
    return std::any_of(std::begin(conflicts), std::end(conflicts), [this](qint64 code) { return hasIscCode(code); });
}

// ---------------------------------------------------------------------------

fb::Attachment::Attachment() { Watcher::instance().add(this); }

fb::Attachment::~Attachment()
{
    // detach() runs first, as it may still make a watched call; only then is the attachment taken
    // off the watcher's list.
    detach();
    Watcher::instance().remove(this);
}

namespace {

// User, password and connection character set, as attaching and creating
// both send them.
IXpbBuilder *connectionParameters(Status &st, const QString &user, const QString &password)
{
    // The inserts all report into one status, checked once at the end; a failure throws after the
    // builder is disposed. On success the caller owns the builder and must dispose it.
    IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    // WIN1250 is the encoding every text is sent and read in here, through win1250::encode and
    // decode.
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1250");
    // A server that does not answer must not keep the program waiting
    // without end; the embedded engine ignores it.
    dpb->insertInt(&st, isc_dpb_connect_timeout, fb::kConnectTimeoutSeconds);
    if (st.failed()) {
        dpb->dispose();
        st.check();
    }
    return dpb;
}

}  // namespace

void fb::Attachment::attach(const QString &location, const QString &user, const QString &password)
{
    // Any earlier connection is dropped first. attachDatabase runs without a CallWatch; the
    // connect time-out in the parameters bounds it. The provider and the builder are released
    // before check(), so a failure leaks neither.
    detach();
    Status st;
    IXpbBuilder *dpb = connectionParameters(st, user, password);
    IProvider *provider = master()->getDispatcher();
    const QByteArray path = pathBytes(location);
    IAttachment *att = provider->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st));
    provider->release();
    dpb->dispose();
    st.check();
    // m_att and m_remote change under the handle lock that CallWatch::check takes, and m_aborted
    // is cleared so the new connection is watched again.
    std::lock_guard lock(m_handleLock);
    m_att = att;
    m_remote = isServerLocation(location);
    m_aborted = false;
}

void fb::Attachment::createDatabase(const QString &location, const QString &user, const QString &password)
{
    detach();
    Status st;
    IXpbBuilder *dpb = connectionParameters(st, user, password);
    // Dialect 1 matches the dialect prepare() passes with every statement.
    dpb->insertInt(&st, isc_dpb_sql_dialect, 1);
    dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1250");
    if (st.failed()) {
        dpb->dispose();
        st.check();
    }
    IProvider *provider = master()->getDispatcher();
    const QByteArray path = pathBytes(location);
    IAttachment *att = provider->createDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st));
    provider->release();
    dpb->dispose();
    st.check();
    std::lock_guard lock(m_handleLock);
    m_att = att;
    m_remote = isServerLocation(location);
    m_aborted = false;
}

void fb::Attachment::dropDatabase()
{
    if (!m_att)
        throw Error(-901, QStringLiteral("Database is not connected"));
    Status st;
    {
        CallWatch watch(*this);
        m_att->dropDatabase(&st);
    }
    // On failure check() throws with m_att kept, still attached; on success the drop has released
    // the interface, so it is only forgotten.
    st.check();
    std::lock_guard lock(m_handleLock);
    m_att = nullptr;  // a dropped attachment is released by the call
}

void fb::Attachment::detach() noexcept
{
    if (!m_att)
        return;
    Status st;
    {
        CallWatch watch(*this);
        m_att->detach(&st);
    }
    std::lock_guard lock(m_handleLock);
    // A successful detach frees the interface itself; only a failed one leaves it to release here.
    // Failures are swallowed, as the function is noexcept, and the handle is cleared either way,
    // under the lock so the watcher never cancels a freed handle.
    if (st.failed())
        m_att->release();
    m_att = nullptr;
}

// ---------------------------------------------------------------------------

fb::Transaction::~Transaction() { rollbackQuietly(); }

void fb::Transaction::start()
{
    if (!m_att.isAttached())
        throw Error(-901, QStringLiteral("Database is not connected"));
    if (m_tra)
        throw Error(-901, QStringLiteral("Transaction is already active"));
    Status st;
    ITransaction *tra = nullptr;
    IXpbBuilder *tpb = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    st.check();
    // ServerDefault and ReadOnlySnapshot are snapshot (concurrency) transactions, writable or
    // read-only; every other mode is read committed, read-only for ReadOnlyCommitted, and with
    // no_rec_version only for ReadCommittedLatest, so that mode waits on an uncommitted newer
    // version instead of reading the last committed one.
    if (m_mode == TxMode::ServerDefault) {
        tpb->insertTag(&st, isc_tpb_concurrency);
        tpb->insertTag(&st, isc_tpb_write);
    } else if (m_mode == TxMode::ReadOnlySnapshot) {
        tpb->insertTag(&st, isc_tpb_concurrency);
        tpb->insertTag(&st, isc_tpb_read);
    } else {
        tpb->insertTag(&st, m_mode == TxMode::ReadOnlyCommitted ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, m_mode == TxMode::ReadCommittedLatest ? isc_tpb_no_rec_version : isc_tpb_rec_version);
    }
    // With wait and no lock time-out a conflict waits without end; a positive m_lockTimeout bounds
    // the wait in seconds.
    tpb->insertTag(&st, isc_tpb_wait);
    // A row locked by another workstation is waited for only so long.
    if (m_lockTimeout > 0)
        tpb->insertInt(&st, isc_tpb_lock_timeout, m_lockTimeout);
    // startTransaction is skipped when building the parameters failed; the builder is disposed
    // either way before check() throws.
    if (!st.failed()) {
        CallWatch watch(m_att);
        tra = m_att.handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    }
    tpb->dispose();
    st.check();
    // m_tra is set only after success, so a failed start leaves the transaction inactive and
    // start() may be called again.
    m_tra = tra;
}

void fb::Transaction::commit()
{
    if (!m_tra)
        throw Error(-901, QStringLiteral("Transaction is not active"));
    Status st;
    {
        CallWatch watch(m_att);
        m_tra->commit(&st);
    }
    // On failure check() throws with m_tra still set, so the transaction stays active and the
    // destructor's rollbackQuietly can still end it.
    st.check();
    m_tra = nullptr;
}

void fb::Transaction::rollback()
{
    if (!m_tra)
        throw Error(-901, QStringLiteral("Transaction is not active"));
    Status st;
    {
        CallWatch watch(m_att);
        m_tra->rollback(&st);
    }
    st.check();
    m_tra = nullptr;
}

void fb::Transaction::rollbackQuietly() noexcept
{
    if (!m_tra)
        return;
    Status st;
    {
        CallWatch watch(m_att);
        m_tra->rollback(&st);
    }
    // As with detach, a failed rollback leaves the interface to release; a successful one frees it
    // itself.
    if (st.failed())
        m_tra->release();
    m_tra = nullptr;
}

void fb::Transaction::forget() noexcept
{
    // Lets go of the handle without a commit or a rollback.
    if (m_tra)
        m_tra->release();
    m_tra = nullptr;
}

// ---------------------------------------------------------------------------

fb::ParsedSql fb::parseNamedParameters(const QString &sql)
{
    // Turns each :NAME into ? for the server and records the name, upper-cased, once per place, so
    // a name used twice has two positions. Quoted text and -- comments are copied untouched.
    // Example: "A = :od AND B = ':x' AND C = :OD" gives "A = ? AND B = ':x' AND C = ?" with
    // positions OD, OD.
    ParsedSql out;
    out.text.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out.text += c;
            // A doubled quote inside a text closes and reopens it here, which copies it just the
            // same.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out.text += c;
            continue;
        }
        if (c == '-' && i + 1 < sql.size() && sql.at(i + 1) == '-') {
            const qsizetype end = sql.indexOf('\n', i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            out.text += sql.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        // A name must start with a letter or an underscore, so ":1" and "::" are copied as they
        // stand; letters, digits, _ and $ may follow.
        if (c == ':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == '_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == '_' || sql.at(j) == '$'))
                ++j;
            out.positions << sql.mid(i + 1, j - i - 1).toUpper();
            out.text += '?';
            i = j - 1;
            continue;
        }
        out.text += c;
    }
    return out;
}

// ---------------------------------------------------------------------------

namespace {

// A cell's tag: NULL, or for a number the count of bytes that follow, or for
// a text its length when short, else how the text follows.
constexpr quint8 kNullTag = 0xFF;
constexpr quint8 kLongestShortText = 0xFB;
constexpr quint8 kLongTextTag = 0xFC;    // a 16-bit length, then the bytes
constexpr quint8 kSharedTextTag = 0xFD;  // the number of a text kept once

// Unsigned numbers in 7-bit groups, the last group without the high bit.
char *writeCount(char *p, quint64 v)
{
    // Example: 300 gives 0xAC then 0x02: its low seven bits, 44, with the high bit set, then the
    // remaining 2.
    while (v >= 0x80) {
        *p++ = char(quint8(v) | 0x80);
        v >>= 7;
    }
    *p++ = char(v);
    return p;
}

quint64 readCount(const char *&p)
{
    quint64 v = 0;
    // Reads groups until one lacks the high bit and leaves p just after it; 0xAC 0x02 gives 44 + 2
    // × 128 = 300.
    for (int shift = 0;; shift += 7) {
        const quint8 b = quint8(*p++);
        v |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
    }
}

// Integers zig-zag encoded (small negative numbers stay small), in as few
// little-endian bytes as needed: 0 takes none.
char *writeInteger(char *tag, qint64 v)
{
    // Examples: 0 gives tag 0 and no bytes; -1 maps to 1, one byte; 300 maps to 600, bytes 0x58
    // 0x02 with tag 2. The tag is at most 8, never the null tag.
    quint64 u = (quint64(v) << 1) ^ quint64(v >> 63);
    quint8 n = 0;
    while (u) {
        tag[1 + n++] = char(quint8(u));
        u >>= 8;
    }
    *tag = char(n);
    return tag + 1 + n;
}

qint64 readInteger(const char *tag)
{
    const quint8 n = quint8(*tag);
    quint64 u = 0;
    for (quint8 i = 0; i < n; ++i)
        u |= quint64(quint8(tag[1 + i])) << (8 * i);
    // Undoes the mapping: an odd u is negative, so 1 gives -1 and 600 gives 300.
    return qint64(u >> 1) ^ -qint64(u & 1);
}

double readDouble(const char *tag)
{
    double d;
    // memcpy, as the value after the tag byte need not be aligned.
    std::memcpy(&d, tag + 1, 8);
    return d;
}

}  // namespace

void fb::ResultSet::clear()
{
    // Unlike recycle(), keeps no spare blocks; swapping with empty vectors gives the memory back,
    // which clear() alone would keep.
    m_columns.clear();
    m_blocks.clear();
    m_spare.clear();
    std::vector<Shared>().swap(m_shared);
    m_blockUsed = m_blockLimit = 0;
    // The index of a large result goes with it, not only its rows.
    std::vector<const char *>().swap(m_rowStart);
}

void fb::ResultSet::recycle()
{
    m_columns.clear();
    // Blocks of the standard size that nothing else holds (use count 1) become spares for the next
    // fetch; larger ones, and any still shared, are let go.
    for (Block &block : m_blocks)
        if (block.data.use_count() == 1 && block.size == kBlockSize)
            m_spare.push_back(std::move(block));
    m_blocks.clear();
    m_shared.clear();
    m_blockUsed = m_blockLimit = 0;
    m_rowStart.clear();
}

char *fb::ResultSet::beginRow(qsizetype maxSize)
{
    // Rows never span blocks: a row whose bound does not fit in what is left opens a new block, a
    // spare when one of standard size will do, and the old block's tail stays unused.
    if (m_blocks.empty() || m_blockUsed + maxSize > m_blockLimit) {
        // A row larger than a block gets a block of its own.
        m_blockLimit = qMax(kBlockSize, maxSize);
        if (m_blockLimit == kBlockSize && !m_spare.empty()) {
            m_blocks.push_back(std::move(m_spare.back()));
            m_spare.pop_back();
        } else {
            m_blocks.push_back({std::shared_ptr<char[]>(new char[size_t(m_blockLimit)]), m_blockLimit});
        }
        m_blockUsed = 0;
    }
    char *row = m_blocks.back().data.get() + m_blockUsed;
    m_rowStart.push_back(row);
    return row;
}

// Records how much the row really took, at most the bound given to beginRow, so the next row
// starts right after; the end must lie in the last block.
void fb::ResultSet::finishRow(const char *end) { m_blockUsed = end - m_blocks.back().data.get(); }

int fb::ResultSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const char *fb::ResultSet::cell(qsizetype row, int col) const
{
    // Walks the row from its start, skipping col cells, so reaching a column costs its position.
    // Nothing is checked: row and col must be in range.
    const char *p = m_rowStart[size_t(row)];
    for (int c = 0; c < col; ++c) {
        const quint8 tag = quint8(*p++);
        if (tag == kNullTag)
            continue;
        // A number's tag is its byte count and a short text's tag its length, so both skip tag
        // bytes; a long text skips its 2-byte length and its bytes, a shared text its 7-bit count.
        if (m_columns[size_t(c)].kind != Column::Kind::Text || tag <= kLongestShortText) {
            p += tag;
        } else if (tag == kLongTextTag) {
            quint16 len;
            std::memcpy(&len, p, 2);
            p += 2 + len;
        } else {
            readCount(p);
        }
    }
    return p;
}

std::string_view fb::ResultSet::textAt(const char *cell) const
{
    const quint8 tag = quint8(*cell);
    if (tag <= kLongestShortText)
        return {cell + 1, tag};
    if (tag == kLongTextTag) {
        quint16 len;
        std::memcpy(&len, cell + 1, 2);
        return {cell + 3, len};
    }
    const char *p = cell + 1;
    // A shared text points into the block where it was first written, so it stays valid as long as
    // this result's blocks do.
    const Shared &kept = m_shared[size_t(readCount(p))];
    return {kept.data, size_t(kept.size)};
}

bool fb::ResultSet::isNull(qsizetype row, int col) const { return quint8(*cell(row, col)) == kNullTag; }

std::string_view fb::ResultSet::rawText(qsizetype row, int col) const
{
    // The bytes as stored, Windows-1250 and undecoded; an empty view for NULL and for non-text
    // columns.
    const char *p = cell(row, col);
    if (quint8(*p) == kNullTag || m_columns[size_t(col)].kind != Column::Kind::Text)
        return {};
    return textAt(p);
}

fb::Value fb::ResultSet::value(qsizetype row, int col) const
{
    const char *p = cell(row, col);
    if (quint8(*p) == kNullTag)
        return {};
    switch (m_columns[size_t(col)].kind) {
    case Column::Kind::Integer:
        return Value(readInteger(p));
    case Column::Kind::Float:
        return Value(readDouble(p));
    case Column::Kind::Text:
        return Value(win1250::decode(textAt(p)));
    }
    return {};
}

qint64 fb::ResultSet::integer(qsizetype row, int col) const
{
    // Numbers are read as they are kept, without a Value between.
    if (m_columns[size_t(col)].kind == Column::Kind::Integer) {
        // A NULL integer reads as 0; columns of other kinds go through Value's conversion.
        const char *p = cell(row, col);
        return quint8(*p) == kNullTag ? 0 : readInteger(p);
    }
    return value(row, col).toInteger();
}

double fb::ResultSet::floating(qsizetype row, int col) const
{
    if (m_columns[size_t(col)].kind == Column::Kind::Float) {
        const char *p = cell(row, col);
        return quint8(*p) == kNullTag ? 0.0 : readDouble(p);
    }
    return value(row, col).toFloat();
}

QString fb::ResultSet::text(qsizetype row, int col) const { return value(row, col).toText(); }

// ---------------------------------------------------------------------------

namespace {

// One output column: its type with the nullable bit cleared, where its value and NULL indicator
// lie in the output message, and the kind it is kept as.
struct OutField {
    unsigned type = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
    int scale = 0;
    fb::Column::Kind kind = fb::Column::Kind::Text;
};

// Example: 12345 with scale -2 is 12345 / 100 = 123.45.
double scaled(qint64 v, int scale) { return double(v) / std::pow(10.0, -scale); }

QByteArray temporalText(unsigned type, const unsigned char *p)
{
    // Dates as yyyy-mm-dd, times as hh:mm:ss, timestamps as both with a blank between; fractions
    // of seconds are decoded and dropped.
    unsigned y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, frac = 0;
    IUtil *u = util();
    char buf[40];
    if (type == SQL_TYPE_DATE) {
        u->decodeDate(*reinterpret_cast<const ISC_DATE *>(p), &y, &m, &d);
        std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", y, m, d);
    } else if (type == SQL_TYPE_TIME) {
        u->decodeTime(*reinterpret_cast<const ISC_TIME *>(p), &h, &mi, &s, &frac);
        std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", h, mi, s);
    } else {
        const auto *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
        u->decodeDate(ts->timestamp_date, &y, &m, &d);
        u->decodeTime(ts->timestamp_time, &h, &mi, &s, &frac);
        std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", y, m, d, h, mi, s);
    }
    return QByteArray(buf);
}

char *writeDouble(char *tag, double d)
{
    *tag = 8;
    // The tag 8 is what cell() skips for any non-text cell, so doubles and integers are walked
    // alike.
    std::memcpy(tag + 1, &d, 8);
    return tag + 9;
}

}  // namespace

// Writes the texts of one column of a result being fetched, keeping a text
// met again once: a small table remembers where the last texts of each
// hash were written, and a text found there again is written as the number
// of the kept copy. A column whose texts hardly ever come again (a key, a
// name) stops being looked up after its first rows, so that reading it costs
// no more than copying it.
class fb::ResultSet::TextKeeper {
public:
    // Example: a column with the same text in three rows: row 1 is written in full and its slot
    // points at those bytes; row 2 matches, the text gets shared number 0 and is written as the
    // shared tag plus 0; row 3 writes the same. Another text landing in that slot replaces it, so
    // only the last text per slot is found.
    char *write(ResultSet &rs, char *tag, const char *text, quint16 size)
    {
        if (m_on && size >= kShortestKept) {
            Slot &slot = m_slots[hash(text, size) & (kSlots - 1)];
            // After kTrial lookups, a hit rate under one in eight turns lookups off for the rest
            // of this fetch, as each fetch makes its own keepers.
            if (++m_tries == kTrial && m_hits * 8 < m_tries)
                m_on = false;
            if (slot.data && slot.size == size && std::memcmp(slot.data, text, size) == 0) {
                ++m_hits;
                if (slot.kept < 0) {
                    slot.kept = qint64(rs.m_shared.size());
                    rs.m_shared.push_back({slot.data, size});
                }
                *tag = char(kSharedTextTag);
                return writeCount(tag + 1, quint64(slot.kept));
            }
            char *end = writeText(tag, text, size);
            // The slot points at the bytes just written into the block, which stay put: a block is
            // never moved or grown.
            slot = {end - size, size, -1};
            return end;
        }
        return writeText(tag, text, size);
    }

private:
    static char *writeText(char *tag, const char *text, quint16 size)
    {
        char *p = tag + 1;
        // Up to kLongestShortText bytes the tag is the length; longer texts take the long tag and
        // a 2-byte length, so at most 65535 bytes.
        if (size <= kLongestShortText) {
            *tag = char(size);
        } else {
            *tag = char(kLongTextTag);
            std::memcpy(p, &size, 2);
            p += 2;
        }
        std::memcpy(p, text, size);
        return p + size;
    }
    // The length and the first and last bytes: enough to tell apart the
    // texts of a column, and as cheap for a long text as for a short one.
    static quint32 hash(const char *text, quint16 size)
    {
        // A text under 8 bytes is copied whole into both zeroed words, head and tail then
        // overlapping.
        quint64 head = 0, tail = 0;
        std::memcpy(&head, text, qMin<size_t>(size, 8));
        std::memcpy(&tail, text + size - qMin<size_t>(size, 8), qMin<size_t>(size, 8));
        const quint64 h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ size;
        return quint32(h >> 32) ^ quint32(h);
    }

    static constexpr quint16 kShortestKept = 4;  // shorter ones take as little written out
    static constexpr int kSlots = 256;
    static constexpr qint64 kTrial = 4096;       // texts looked up before giving up on a column
    struct Slot {
        const char *data = nullptr;
        quint16 size = 0;
        qint64 kept = -1;  // its number among the kept texts, once met again
    };
    std::array<Slot, kSlots> m_slots{};
    qint64 m_tries = 0;
    qint64 m_hits = 0;
    bool m_on = true;
};

struct fb::Statement::Impl {
    explicit Impl(Attachment &a) : att(a) {}
    Attachment &att;
    // The transaction given to prepare, not owned; every later execution runs in it and throws
    // once it is no longer active.
    Transaction *tra = nullptr;
    IStatement *stmt = nullptr;
    IMessageMetadata *inMeta = nullptr;
    IMessageMetadata *outMeta = nullptr;
    ParsedSql parsed;
    std::vector<Value> bound;
    std::vector<std::optional<BlobId>> blobs;
    std::vector<OutField> fields;
    std::vector<Column> columns;
    // Where each distinct parameter name stands, in order of first use.
    // bind() looks from the name after the last one bound, as callers bind
    // in the statement's order: a row of an import finds each name at the
    // first comparison, building no text and hashing nothing (hashing a
    // text costs more than a row's conversions).
    struct Named {
        QString name;
        std::vector<unsigned> positions;
    };
    std::vector<Named> names;
    size_t nextName = 0;
    // The type, length and scale the statement declares for each parameter,
    // read once at preparation.
    struct Declared {
        unsigned type = 0;
        unsigned length = 0;
        int scale = 0;
    };
    std::vector<Declared> declared;
    unsigned flags = 0;
    // The input message's layout of the last execution, its metadata and
    // where each value goes in it: a statement run again with values of the
    // same kinds reuses them all, so a row of an import costs no metadata
    // built anew and no call to learn the message's shape.
    std::vector<unsigned> inLayout;
    std::vector<unsigned> nextLayout;
    IMessageMetadata *inLayoutMeta = nullptr;
    std::vector<unsigned> inOffsets;
    std::vector<unsigned> inNullOffsets;
    unsigned inLength = 0;
    std::vector<unsigned char> inBuffer;
    std::vector<unsigned char> outBuffer;

    // Frees what prepare made and resets the cached layout and names; prepare calls it first, so
    // preparing again replaces everything. A failed free is followed by release, as with detach.
    void release() noexcept
    {
        if (inLayoutMeta)
            inLayoutMeta->release();
        inLayoutMeta = nullptr;
        inLayout.clear();
        inOffsets.clear();
        inNullOffsets.clear();
        inLength = 0;
        declared.clear();
        names.clear();
        nextName = 0;
        flags = 0;
        if (inMeta)
            inMeta->release();
        if (outMeta)
            outMeta->release();
        if (stmt) {
            Status st;
            CallWatch watch(att);
            stmt->free(&st);
            if (st.failed())
                stmt->release();
        }
        inMeta = outMeta = nullptr;
        stmt = nullptr;
        fields.clear();
        columns.clear();
    }

    ITransaction *transaction() const
    {
        if (!tra || !tra->isActive())
            throw Error(-901, QStringLiteral("Transaction is not active"));
        return tra->handle();
    }

    void describeOutput()
    {
        Status st;
        const unsigned count = outMeta->getCount(&st);
        st.check();
        fields.resize(count);
        columns.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            OutField &f = fields[i];
            Column &c = columns[i];
            // & ~1u clears the nullable bit; integer types with a negative scale (NUMERIC,
            // DECIMAL) are kept as floats, and CHAR columns are marked fixedChar.
            f.type = outMeta->getType(&st, i) & ~1u;
            f.offset = outMeta->getOffset(&st, i);
            f.nullOffset = outMeta->getNullOffset(&st, i);
            f.length = outMeta->getLength(&st, i);
            f.scale = outMeta->getScale(&st, i);
            const char *alias = outMeta->getAlias(&st, i);
            st.check();
            // Names are kept upper-case; columnIndex compares them case-insensitively anyway.
            c.name = QString::fromUtf8(alias).toUpper();
            switch (f.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                f.kind = f.scale < 0 ? Column::Kind::Float : Column::Kind::Integer;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                f.kind = Column::Kind::Float;
                break;
            default:
                f.kind = Column::Kind::Text;
            }
            c.kind = f.kind;
            c.fixedChar = f.type == SQL_TEXT;
        }
    }

    // Input message built from the bound values: every parameter nullable,
    // texts as VARCHAR in Windows-1250, integers as the whole-number type
    // the parameter is declared with when they fit it (the server then
    // converts nothing) and as BIGINT otherwise, floats as DOUBLE. The
    // message lives in the statement until the next execution.
    struct InMessage {
        IMessageMetadata *meta = nullptr;
        const unsigned char *buffer = nullptr;
    };

    void describeInput()
    {
        Status st;
        const unsigned count = inMeta->getCount(&st);
        st.check();
        declared.assign(count, Declared());
        for (unsigned i = 0; i < count; ++i) {
            declared[i].type = inMeta->getType(&st, i) & ~1u;
            declared[i].length = inMeta->getLength(&st, i);
            declared[i].scale = inMeta->getScale(&st, i);
            st.check();
        }
        names.clear();
        nextName = 0;
        // Groups the places by name in order of first use. Example: positions OD, DO, OD give OD
        // at 0 and 2, DO at 1.
        for (qsizetype i = 0; i < parsed.positions.size(); ++i) {
            const QString &name = parsed.positions.at(i);
            auto it = std::find_if(names.begin(), names.end(), [&](const Named &n) { return n.name == name; });
            if (it == names.end())
                it = names.insert(names.end(), Named{name, {}});
            it->positions.push_back(unsigned(i));
        }
        // The flags tell run() whether the statement has a cursor.
        flags = stmt->getFlags(&st);
        st.check();
    }

    // The whole-number type a value goes as: the declared one when it holds
    // the value unscaled.
    static unsigned integerType(const Declared &d, qint64 v)
    {
        // Example: 70000 for an INTEGER parameter goes as INTEGER; for a SMALLINT it does not fit
        // and goes as BIGINT, as does any value for a scaled NUMERIC.
        if (d.scale == 0) {
            if (d.type == SQL_LONG && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
                return SQL_LONG;
            if (d.type == SQL_SHORT && v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max())
                return SQL_SHORT;
        }
        return SQL_INT64;
    }

    void buildInput(InMessage &msg)
    {
        // A type + 1 is that type with its nullable bit. Example: a VARCHAR(40) parameter given
        // "ABC" declares length 40, as every text up to 40 does, so the layout stays the same; a
        // text of 50 declares 50. A NULL keeps the declared type. The metadata is built again only
        // when the layout differs from the last one.
        if (parsed.positions.isEmpty())
            return;
        // Texts go as VARCHAR of at least the length the statement declares
        // for the parameter, so that texts of differing lengths share one
        // layout; a longer text keeps its own length and the server judges
        // it as before. A text takes one byte per character in Windows-1250.
        constexpr unsigned kLongestSharedText = 4096;
        // The server counts ? marks, the parse counts named places, so a statement with a ? of its
        // own does not match.
        if (declared.size() != bound.size())
            throw Error(-804, QStringLiteral("The statement's parameters do not match its named parameters"));
        std::vector<unsigned> &layout = nextLayout;
        layout.resize(bound.size() * 2);
        for (unsigned i = 0; i < bound.size(); ++i) {
            const Value &v = bound[i];
            const Declared &d = declared.at(i);
            unsigned type = 0, length = 0;
            if (blobs[i]) {
                type = SQL_BLOB + 1;
                length = sizeof(ISC_QUAD);
            } else if (v.isInteger()) {
                type = integerType(d, v.toInteger()) + 1;
                length = type == SQL_LONG + 1 ? 4u : type == SQL_SHORT + 1 ? 2u : unsigned(sizeof(ISC_INT64));
            } else if (v.isFloat()) {
                type = SQL_DOUBLE + 1;
                length = sizeof(double);
            } else if (v.isText()) {
                type = SQL_VARYING + 1;
                // An empty text still declares length 1.
                length = unsigned(qMax<qsizetype>(v.toText().size(), 1));
                if ((d.type == SQL_VARYING || d.type == SQL_TEXT) && d.length <= kLongestSharedText)
                    length = qMax(length, d.length);
            } else {
                type = d.type | 1;
            }
            layout[2 * i] = type;
            layout[2 * i + 1] = length;
        }
        if (!inLayoutMeta || layout != inLayout) {
            Status st;
            IMetadataBuilder *b = inMeta->getBuilder(&st);
            st.check();
            for (unsigned i = 0; i < bound.size() && !st.failed(); ++i) {
                const unsigned type = layout[2 * i];
                b->setType(&st, i, type);
                if (type == SQL_INT64 + 1 || type == SQL_LONG + 1 || type == SQL_SHORT + 1 || type == SQL_DOUBLE + 1
                    || type == SQL_VARYING + 1 || type == SQL_BLOB + 1) {
                    b->setLength(&st, i, layout[2 * i + 1]);
                    if (type == SQL_VARYING + 1)
                        b->setCharSet(&st, i, kCharsetWin1250);
                    b->setScale(&st, i, 0);
                    b->setSubType(&st, i, 0);
                }
            }
            // The builder is released whether or not getMetadata succeeded, before check() throws.
            IMessageMetadata *built = st.failed() ? nullptr : b->getMetadata(&st);
            b->release();
            st.check();
            std::vector<unsigned> offsets(bound.size()), nullOffsets(bound.size());
            for (unsigned i = 0; i < bound.size() && !st.failed(); ++i) {
                offsets[i] = built->getOffset(&st, i);
                nullOffsets[i] = built->getNullOffset(&st, i);
            }
            const unsigned length = st.failed() ? 0 : built->getMessageLength(&st);
            if (st.failed()) {
                built->release();
                st.check();
            }
            if (inLayoutMeta)
                inLayoutMeta->release();
            inLayoutMeta = built;
            inLayout.swap(layout);
            inOffsets = std::move(offsets);
            inNullOffsets = std::move(nullOffsets);
            inLength = length;
        }
        msg.meta = inLayoutMeta;
        // Zeroed afresh each execution, so nothing of the last one lingers in padding or in unused
        // text bytes.
        inBuffer.assign(inLength, 0);
        unsigned char *buf = inBuffer.data();
        msg.buffer = buf;
        for (unsigned i = 0; i < bound.size(); ++i) {
            const Value &v = bound[i];
            const unsigned off = inOffsets[i];
            // A bound blob carries a NULL Value but goes as a non-NULL id.
            const short nullFlag = v.isNull() && !blobs[i] ? -1 : 0;
            std::memcpy(buf + inNullOffsets[i], &nullFlag, sizeof nullFlag);
            if (blobs[i]) {
                ISC_QUAD q;
                q.gds_quad_high = ISC_LONG(blobs[i]->high);
                q.gds_quad_low = ISC_ULONG(blobs[i]->low);
                std::memcpy(buf + off, &q, sizeof q);
            } else if (v.isInteger()) {
                const ISC_INT64 x = v.toInteger();
                if (inLayout[2 * i] == SQL_LONG + 1) {
                    const ISC_LONG y = ISC_LONG(x);
                    std::memcpy(buf + off, &y, sizeof y);
                } else if (inLayout[2 * i] == SQL_SHORT + 1) {
                    const ISC_SHORT y = ISC_SHORT(x);
                    std::memcpy(buf + off, &y, sizeof y);
                } else {
                    std::memcpy(buf + off, &x, sizeof x);
                }
            } else if (v.isFloat()) {
                const double x = v.toFloat();
                std::memcpy(buf + off, &x, sizeof x);
            } else if (v.isText()) {
                const QString text = v.toText();
                // The length is the character count, in Windows-1250 also the byte count; the
                // layout took its length from this same text, so the message holds it.
                const quint16 len = quint16(text.size());
                win1250::encodeInto(text, reinterpret_cast<char *>(buf + off + 2));
                std::memcpy(buf + off, &len, 2);
            }
        }
    }

    void appendRow(ResultSet &rs, const unsigned char *buf, std::vector<ResultSet::TextKeeper> &keepers)
    {
        // The most the row can take first, then one write pass: no per-field
        // reallocation.
        qsizetype size = 0;
        // The bound per cell: one tag byte, at most 8 bytes for any number, 2 plus the bytes for a
        // text (room for the long tag's length), and 2 + 32 for types kept as 32-character text;
        // what is written never exceeds it, and beginRow sizes the block by it.
        for (const OutField &f : fields) {
            size += 1;
            // A non-zero NULL indicator means NULL: the cell is the null tag alone.
            if (*reinterpret_cast<const short *>(buf + f.nullOffset))
                continue;
            if (f.kind != Column::Kind::Text)
                size += 8;
            else if (f.type == SQL_VARYING)
                size += 2 + *reinterpret_cast<const quint16 *>(buf + f.offset);
            else if (f.type == SQL_TEXT)
                size += 2 + f.length;
            else
                size += 2 + 32;
        }
        char *p = rs.beginRow(size);
        for (size_t i = 0; i < fields.size(); ++i) {
            const OutField &f = fields[i];
            const unsigned char *src = buf + f.offset;
            if (*reinterpret_cast<const short *>(buf + f.nullOffset)) {
                *p++ = char(kNullTag);
                continue;
            }
            switch (f.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                qint64 v = f.type == SQL_SHORT  ? *reinterpret_cast<const qint16 *>(src)
                           : f.type == SQL_LONG ? *reinterpret_cast<const qint32 *>(src)
                                                : *reinterpret_cast<const qint64 *>(src);
                // Scaled integers become doubles through scaled().
                if (f.kind == Column::Kind::Float)
                    p = writeDouble(p, scaled(v, f.scale));
                else
                    p = writeInteger(p, v);
                break;
            }
            case SQL_FLOAT:
                p = writeDouble(p, *reinterpret_cast<const float *>(src));
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double d;
                std::memcpy(&d, src, 8);
                p = writeDouble(p, d);
                break;
            }
            case SQL_VARYING:
                p = keepers[i].write(rs, p, reinterpret_cast<const char *>(src) + 2,
                                     *reinterpret_cast<const quint16 *>(src));
                break;
            case SQL_TEXT:
                p = keepers[i].write(rs, p, reinterpret_cast<const char *>(src), quint16(f.length));
                break;
            default: {
                // Rare types (timestamps, booleans, blobs) are kept as text.
                QByteArray text;
                if (f.type == SQL_TIMESTAMP || f.type == SQL_TYPE_DATE || f.type == SQL_TYPE_TIME)
                    text = temporalText(f.type, src);
                else if (f.type == SQL_BOOLEAN)
                    text = *src ? "T" : "F";
                else if (f.type == SQL_BLOB) {
                    const auto *q = reinterpret_cast<const ISC_QUAD *>(src);
                    text = BlobId{quint32(q->gds_quad_high), quint32(q->gds_quad_low)}.text().toLatin1();
                }
                // Exactly 32 bytes, cut or padded with blanks, as the bound reserved; a blob id
                // takes 16 hex digits of them.
                text.truncate(32);
                text = text.leftJustified(32, ' ');
                p = keepers[i].write(rs, p, text.constData(), 32);
            }
            }
        }
        rs.finishRow(p);
    }
};

fb::Statement::Statement(Attachment &att) : d(std::make_unique<Impl>(att)) {}

fb::Statement::~Statement() { close(); }

void fb::Statement::close() noexcept { d->release(); }

bool fb::Statement::isPrepared() const { return d->stmt != nullptr; }

void fb::Statement::prepare(Transaction &tra, const QString &sql)
{
    // The text is sent in Windows-1250; the 1 passed with it is the SQL dialect, the one
    // createDatabase gives new databases.
    d->release();
    d->tra = &tra;
    d->parsed = parseNamedParameters(sql);
    d->bound.assign(size_t(d->parsed.positions.size()), Value());
    d->blobs.assign(size_t(d->parsed.positions.size()), std::nullopt);
    if (!d->att.isAttached())
        throw Error(-901, QStringLiteral("Database is not connected"));
    const QByteArray text = win1250::encode(d->parsed.text);
    Status st;
    CallWatch watch(d->att);
    IStatement *stmt = d->att.handle()->prepare(&st, d->transaction(), unsigned(text.size()), text.constData(), 1,
                                                IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    d->stmt = stmt;
    d->inMeta = stmt->getInputMetadata(&st);
    st.check();
    d->outMeta = stmt->getOutputMetadata(&st);
    st.check();
    d->describeOutput();
    d->describeInput();
}

QStringList fb::Statement::parameterNames() const
{
    // Each name once, in order of first use.
    QStringList names;
    for (const QString &n : d->parsed.positions)
        if (!names.contains(n))
            names << n;
    return names;
}

bool fb::Statement::hasParameter(const QString &name) const
{
    return d->parsed.positions.contains(name.toUpper());
}

void fb::Statement::bind(const QString &name, const Value &value)
{
    // Names are kept in upper case; most callers write them so.
    const auto &names = d->names;
    // Example: names OD, DO, ROK; binding OD leaves nextName at 1, so DO is found at the first
    // comparison and ROK after it. The exact name is tried first, then its upper case; a name not
    // in the statement throws. Every place of the name gets the value.
    const size_t count = names.size();
    auto find = [&](const QString &wanted) -> size_t {
        for (size_t k = 0; k < count; ++k) {
            const size_t i = (d->nextName + k) % count;
            if (names[i].name == wanted)
                return i;
        }
        return count;
    };
    size_t found = find(name);
    if (found == count)
        found = find(name.toUpper());
    if (found == count)
        throw Error(-804, QStringLiteral("Parameter %1 not found").arg(name));
    for (const unsigned i : names[found].positions)
        d->bound[i] = value;
    d->nextName = found + 1;
}

void fb::Statement::bindBlob(const QString &name, const BlobId &id)
{
    // The Value stays NULL and the id is marked at every place of the name; buildInput sends the
    // id, and clearBindings drops it.
    bind(name, Value());
    const QString key = name.toUpper();
    for (qsizetype i = 0; i < d->parsed.positions.size(); ++i)
        if (d->parsed.positions.at(i) == key)
            d->blobs[size_t(i)] = id;
}

void fb::Statement::clearBindings()
{
    d->bound.assign(d->bound.size(), Value());
    d->blobs.assign(d->blobs.size(), std::nullopt);
}

// ---------------------------------------------------------------------------

QString fb::BlobId::text() const
{
    // Example: high 1 and low 255 give "00000001000000ff"; fromText reads it back.
    return QStringLiteral("%1%2").arg(high, 8, 16, QChar('0')).arg(low, 8, 16, QChar('0'));
}

fb::BlobId fb::BlobId::fromText(const QString &text, bool *ok)
{
    // Only a text of exactly 16 characters after trimming is read; any other length gives ok false
    // and a zero id.
    const QString t = text.trimmed();
    bool highOk = false, lowOk = false;
    BlobId id;
    if (t.size() == 16) {
        id.high = t.left(8).toUInt(&highOk, 16);
        id.low = t.mid(8).toUInt(&lowOk, 16);
    }
    if (ok)
        *ok = highOk && lowOk;
    return id;
}

fb::Blob::~Blob()
{
    auto *blob = static_cast<IBlob *>(m_blob);
    if (!blob)
        return;
    Status st;
    // An unfinished write leaves nothing behind.
    if (m_writing)
        blob->cancel(&st);
    else
        blob->close(&st);
    // Cancel and close free the interface on success; after a failure it is released here.
    if (st.failed())
        blob->release();
}

void fb::Blob::create()
{
    if (!m_tra.isActive())
        throw Error(-901, QStringLiteral("Transaction is not active"));
    Status st;
    ISC_QUAD q{};
    IBlob *blob = m_tra.attachment().handle()->createBlob(&st, m_tra.handle(), &q, 0, nullptr);
    // createBlob fills q with the new blob's id, which bindBlob can later bind.
    st.check();
    m_blob = blob;
    m_writing = true;
    m_id = {quint32(q.gds_quad_high), quint32(q.gds_quad_low)};
}

void fb::Blob::write(const char *data, qsizetype size)
{
    auto *blob = static_cast<IBlob *>(m_blob);
    if (!blob || !m_writing)
        throw Error(-901, QStringLiteral("Blob is not open for writing"));
    Status st;
    // Written in parts of at most kSegment bytes, each checked; a failure throws with the parts
    // before it already written.
    while (size > 0) {
        const qsizetype part = qMin(size, kSegment);
        blob->putSegment(&st, unsigned(part), data);
        st.check();
        data += part;
        size -= part;
    }
}

void fb::Blob::open(const BlobId &id)
{
    if (!m_tra.isActive())
        throw Error(-901, QStringLiteral("Transaction is not active"));
    Status st;
    ISC_QUAD q;
    q.gds_quad_high = ISC_LONG(id.high);
    q.gds_quad_low = ISC_ULONG(id.low);
    IBlob *blob = m_tra.attachment().handle()->openBlob(&st, m_tra.handle(), &q, 0, nullptr);
    st.check();
    m_blob = blob;
    m_writing = false;
    m_id = id;
}

qsizetype fb::Blob::read(char *data, qsizetype size)
{
    auto *blob = static_cast<IBlob *>(m_blob);
    if (!blob || m_writing)
        throw Error(-901, QStringLiteral("Blob is not open for reading"));
    qsizetype done = 0;
    Status st;
    while (done < size) {
        unsigned got = 0;
        // One call asks for at most 0xFFFF bytes. The loop ends when size is reached or the blob
        // has no more data, and returns the count read, less than size at the end of the blob.
        const unsigned want = unsigned(qMin<qsizetype>(size - done, 0xFFFF));
        const int rc = blob->getSegment(&st, want, data + done, &got);
        st.check();
        done += got;
        if (rc == IStatus::RESULT_NO_DATA)
            break;
    }
    return done;
}

void fb::Blob::close()
{
    auto *blob = static_cast<IBlob *>(m_blob);
    if (!blob)
        return;
    Status st;
    blob->close(&st);
    st.check();
    // A closed blob's interface is released by the close itself.
    m_blob = nullptr;
    m_writing = false;
}

qint64 fb::Statement::execute() { return run(true); }

void fb::Statement::executeWithoutCount() { run(false); }

qint64 fb::Statement::run(bool count)
{
    if (!d->stmt)
        throw Error(-901, QStringLiteral("Statement is not prepared"));
    // A statement with a cursor (a select) is run by fetching one row into a result thrown away,
    // and counts 0.
    if (d->flags & IStatement::FLAG_HAS_CURSOR) {
        ResultSet ignored;
        fetch(ignored, 1);
        return 0;
    }
    Impl::InMessage in;
    d->buildInput(in);
    Status st;
    CallWatch watch(d->att);
    std::vector<unsigned char> &outBuf = d->outBuffer;
    // A statement with output but no cursor gets an output buffer of the message's length for the
    // execute to fill.
    if (d->outMeta) {
        outBuf.assign(d->outMeta->getMessageLength(&st), 0);
        st.check();
    }
    d->stmt->execute(&st, d->transaction(), in.meta, const_cast<unsigned char *>(in.buffer), d->outMeta,
                     outBuf.empty() ? nullptr : outBuf.data());
    st.check();
    // executeWithoutCount skips the call for the affected count.
    if (!count)
        return 0;
    const ISC_UINT64 affected = d->stmt->getAffectedRecords(&st);
    st.check();
    return qint64(affected);
}

void fb::Statement::fetchAll(ResultSet &into) { fetch(into, -1); }

void fb::Statement::fetch(ResultSet &into, qsizetype limit)
{
    if (!d->stmt)
        throw Error(-901, QStringLiteral("Statement is not prepared"));
    // recycle() keeps the standard blocks of the previous contents as spares for these rows. Each
    // column gets a fresh TextKeeper, so shared texts never point into another fetch's blocks.
    into.recycle();
    into.m_columns = d->columns;
    Impl::InMessage in;
    d->buildInput(in);
    std::vector<ResultSet::TextKeeper> keepers(d->fields.size());
    Status st;
    CallWatch watch(d->att);
    std::vector<unsigned char> outBuf(d->outMeta->getMessageLength(&st), 0);
    st.check();
    IResultSet *cursor = d->stmt->openCursor(&st, d->transaction(), in.meta, const_cast<unsigned char *>(in.buffer),
                                              d->outMeta, 0);
    st.check();
    try {
        // A negative limit reads to the end; otherwise reading stops after limit rows and the
        // cursor is closed early.
        while (limit < 0 || into.rowCount() < limit) {
            const int rc = cursor->fetchNext(&st, outBuf.data());
            st.check();
            // Each fetched row counts as an answer, so a long read keeps clear of the bound.
            watch.answered();
            if (rc != IStatus::RESULT_OK)
                break;
            d->appendRow(into, outBuf.data(), keepers);
        }
    } catch (...) {
        // On a failure the cursor is released without a close, and the error goes on.
        cursor->release();
        throw;
    }
    cursor->close(&st);
    if (st.failed())
        cursor->release();
    // Blocks the new rows did not need are given back.
    into.m_spare.clear();
    into.m_spare.shrink_to_fit();
}
