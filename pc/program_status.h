#pragma once
// What the program lets the machine know about where it stands, for the
// host to read; the program itself never reads it back, so nothing it
// does depends on it. A window uses it to offer what a desktop program
// offers: a new game folder only while the main menu waits, and a
// question before closing over changes not yet saved, and a pointer
// worked from the keyboard that can go from star to star.
#include <string>
#include <vector>

#include "pc/display.h"

namespace qvs {

// A star where the map shows it, and how it is named to someone who
// cannot see the map: "Sol, Yellow, Terrans".
struct StarPoint {
  PixelPoint at;
  std::string description;
  bool operator==(const StarPoint&) const = default;
};

struct ProgramStatus {
  // The main menu is drawn and waits for its key: no file is open and
  // nothing is held from the current directory.
  bool menu_waiting = false;
  // Stars were marked changed in this editing session and are not yet
  // written back.
  bool unsaved_changes = false;
  // The editor has read the galaxy from the current directory's save file
  // and takes its edits, until the program ends.
  bool editing = false;
  // The editing loop waits for its key: an S typed now saves.
  bool save_key_works = false;
  // A save or the reserve wrote the save file in this run, whole: a stop
  // from outside after that must not read as "nothing written".
  bool file_saved = false;
  // Every star, in file order, while the map is on the screen; empty
  // elsewhere.
  std::vector<StarPoint> stars;
};

}  // namespace qvs
