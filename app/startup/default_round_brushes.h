// The default round brushes: hard discs at the template sizes 1..29, 30..58
// (step 4), 60..140 (step 10) and 150..500 (step 50), and softer copies made
// from them. Used to make the program's default brush images
// (scripts/make_content.sh); nothing in the running program calls them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TBrushData;

// A hard round brush named `name` with one template dab per template size:
// a black disc of that diameter, antialiased by supersampling, in a square
// one pixel larger on every side (the side the brush-set loader files a
// dab's size under).
std::shared_ptr<TBrushData> MakeRoundBrushData(const std::string& name);

// "RoundH100" and its softer copies "RoundH85", "RoundH50", "RoundH0",
// saved into the set folder "common_QRK".
int32_t MakeDefaultRoundBrushes();

// Writes every template dab of the brush as "<brush>_<size>.png" (black,
// the dab's coverage as alpha, compression 5) into pathBrushImages +
// setFolder + "/" + brush name + "/", made when missing. Nothing is written
// for a brush with fewer than 2 dabs. 0, or -1 when a file failed.
int32_t SaveBrushDataImages(const std::shared_ptr<TBrushData>& brush, const std::string& setFolder);
