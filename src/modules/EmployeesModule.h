#pragma once

#include "ui/BrowseModule.h"

class BrowseModules;
class Dataset;
class ModuleHost;
class TfOsobowa;
class TmyDataBase;
struct EmployeeCard;

// The employee register on the "Słowniki" tab: the grid of DBFEmployees
// behind the employee card. Every command is the shared browse mechanism's;
// the register only says how its card is filled and read, and that a new
// number goes with the employee to his participations.
namespace EmployeesModule {
EmployeeCard cardOfCurrentRow(const Dataset *employees);
}

// Joins the employee register to the browse mechanism; the shell calls it
// once at start.
BrowseModule &installEmployeesModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfOsobowa &card);
