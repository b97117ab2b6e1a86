#pragma once

#include "ui/BrowseModule.h"

class BrowseModules;
class ModuleHost;
class TfWymagania;
class TmyDataBase;

// The required trainings on the first page of "wymaganiaTab": the grid of
// DBFWymagania under its filter (cost group, position, grading category),
// behind the requirement form. Every command is the shared browse
// mechanism's; the module says how its form is filled and read and how its
// filter reads. The filter compares the requirement's own columns: a row
// naming only a position is not listed under a cost group.
BrowseModule &installRequirementsModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfWymagania &form);
