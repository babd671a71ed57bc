#pragma once
// What the simulated maker's server offers the desktop app beyond its empty defaults: a newer
// voice library for the update screens, a sensor firmware for the sensor rows, a program hall
// of two categories with a drawn picture for each program, and build manuals with drawn
// thumbnails and pages of numbered build steps. Every picture is drawn when the app first
// fetches it.
//
// The hall's replies carry one name for a program and the server cannot tell the app's
// language, so the programs' names are read alike in both languages (letters and numbers such
// as "LED 1"); categories and manuals carry a name for each language.
#include <string>
#include <utility>
#include <vector>

#include "server/MakerServer.h"

struct DesktopCatalogue {
    std::vector<sim::SimHallCategory> hall;
    std::vector<sim::SimManual> manuals;  // the official list
    std::vector<sim::SimManual> expertManuals;
    // What the server serves beside its replies, by path: the hall programs' pictures, drawn
    // when first fetched.
    std::vector<std::pair<std::string, sim::SimDrawnFile>> files;

    static DesktopCatalogue build();
    // Hands it to the server, with the voice library and the sensor firmware.
    void offerTo(sim::MakerServer& server) const;
};
