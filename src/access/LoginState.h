#pragma once

#include <QString>
#include <array>

// Who is logged in and what the person may do. One instance for the run,
// owned by the shell; the login fills the names, the rights loader the flags.
struct LoginState {
    static constexpr int kRightCount = 101;  // codes 0..100

    QString login;        // USERZY.NAZWA as typed at login
    QString description;  // USERZY.OPIS of that user
    // The typed name and password (at most 20 characters each), handed to
    // additional report programs.
    QString loginCopy;
    QString passwordCopy;
    std::array<bool, kRightCount> rights{};

    bool hasRight(int code) const { return code >= 0 && code < kRightCount && rights[size_t(code)]; }
    void clearRights() { rights.fill(false); }
    void clear()
    {
        login.clear();
        description.clear();
        clearRights();
    }

    static LoginState &current();
};
