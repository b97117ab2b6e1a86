#pragma once

#include "fb/FbError.h"

#include <QString>
#include <functional>
#include <optional>

class TmyDataBase;

// Files attached to a participation (a scanned certificate, a licence, a
// signed commitment), kept in ZALACZNIKI with their name and type, so they
// travel with the database's backups and are seen from every workstation.
// Contents go through the blob in segments: a file is never held in memory
// whole, neither when stored nor when read back.
namespace ParticipantFiles {

// The largest file that may be attached.
constexpr qint64 kMaxBytes = qint64(20) * 1024 * 1024;

// The attachments of :IDUCZESTNICY, newest first.
extern const QString kListSql;

struct AddResult {
    qint64 key = 0;                   // the new row, when stored
    QString refusal;                  // Polish: why the file was not taken
    std::optional<fb::Error> failure; // the database refused; rolled back
    bool ok() const { return key > 0; }
};

// Stores the file as an attachment of the participant, in one write
// transaction. Only a regular file of at most kMaxBytes is taken; its name
// must be one the database can hold. `login` is who attached it.
AddResult add(TmyDataBase &db, qint64 participant, const QString &path, const QString &login);

// Deletes the attachment; a row already gone is the failure of a write
// that must touch its row.
std::optional<fb::Error> remove(TmyDataBase &db, qint64 key);

// Hands the content to `sink` in pieces, read in one snapshot. The sink
// returns false to stop (its own failure); then `stopped` is set and
// nothing more is read. A database failure is returned.
std::optional<fb::Error> read(TmyDataBase &db, qint64 key, const std::function<bool(const char *, qsizetype)> &sink,
                              bool *stopped = nullptr);

}  // namespace ParticipantFiles

namespace SchemaUpgrade {

// Databases made before attachments existed get the table, its generator
// and the trigger that removes a deleted training's attachments. Each part
// is made in its own transaction when missing, so a start that fails
// halfway (or two workstations starting at once) finishes at the next one.
// Nothing on success (or when everything was there), else the error.
std::optional<fb::Error> ensureParticipantFiles(TmyDataBase &db);

}  // namespace SchemaUpgrade
