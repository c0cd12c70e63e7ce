#pragma once
// Writers of the point clouds the reconstruction commands read (one file
// each): shapes sampled deterministically (see DemoShapes.h).

#include <filesystem>
#include <ostream>

namespace demodata {

// bunny.txta: a rabbit of ellipsoids (body, head, ears, tail).
bool WriteBunnyCloud(const std::filesystem::path& root, std::ostream& log);
// box.txta: the surface of a 2 x 1.4 x 1 box on a regular grid.
bool WriteBoxCloud(const std::filesystem::path& root, std::ostream& log);
// dragon.txta: a sphere with smooth bumps.
bool WriteDragonCloud(const std::filesystem::path& root, std::ostream& log);
// man.data: the point model of the projection sampling, a standing man of
// ellipsoids, each record begun by a word.
bool WriteManModel(const std::filesystem::path& root, std::ostream& log);
// horse.txta: a horse of ellipsoids (body, neck, head, legs, tail).
bool WriteHorseCloud(const std::filesystem::path& root, std::ostream& log);

}  // namespace demodata
