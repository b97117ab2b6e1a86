#pragma once

class TmyDataBase;

// The connection of the start-up, made while the splash is held: the
// second the splash stays on screen is idle time, and attaching (the
// database engine loads on the first attach) then costs the user nothing
// once the main window is shown and the login wanted.
namespace StartupConnection {

// Connects from the connection store now and keeps the outcome for take().
// Reports nothing: what went wrong is told by the start-up after the splash.
void begin(TmyDataBase &db);

// The start-up's connection: the one begin() made, when it is still there
// (or its failure, with its cause and message still in db), once; else a
// fresh connection from the store. Returns a TmyDataBase::connectFromStore
// result.
int take(TmyDataBase &db);

}  // namespace StartupConnection
