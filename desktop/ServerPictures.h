#pragma once
// The pictures the simulated maker's server serves the desktop app, drawn so that each shows
// what it stands for: a program of the program hall, a build manual's model and its pages of
// numbered build steps. No picture holds words, so both languages read them. Every picture is
// a PNG file's bytes.
#include <string>
#include <utility>
#include <vector>

namespace serverpictures {

// What a program of the hall does, drawn beside a little robot.
enum class Motif { Light, TwoLights, Colours, Waves, Balance, Music, Gear, Place, Spark, Duel, Teams };

// A program's picture, as large as the hall's picture frame (240x200), in the colour of `hue`
// (degrees).
std::string hallPicture(Motif motif, double hue);

// The models of the build manuals.
enum class Model { Car, Arm, Balancer, Dog, Tank };

// The model as the manual lists show it (240x200).
std::string manualThumbnail(Model model);

// The files of the manual's package, in the order the pages are read: the thumbnail of the
// downloaded manual ("thumbnail.png"), the cover ("Cover_000.png"), a page for each build
// step, numbered, with the part it adds ("001.png", ...), and the finished model
// ("Bottom_000.png").
std::vector<std::pair<std::string, std::string>> manualPages(Model model);

}  // namespace serverpictures
