// brasquell sounds --out DIR: writes every sound of the game as a WAV file
// and prints its measurements, so the sounds can be heard and checked.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>

#include "platform/app/CommandLine.h"
#include "platform/audio/ClipAnalysis.h"
#include "services/GameSounds.h"

namespace {
CommandRegistration reg(
    "sounds", "Write every sound of the game as WAV files",
    [](CLI::App& sub, const GlobalOptions&) -> std::function<int()> {
      // The option is bound to the string behind this pointer, and the returned function shares
      // it, so it outlives the set-up.
      auto dir = std::make_shared<std::string>();
      sub.add_option("--out", *dir, "folder for the WAV files")->required();
      return [dir] {
        std::string error;
        // Writing comes first, so a failure ends with 1 and prints no table.
        if (!GameSounds::WriteWavFiles(*dir, &error)) {
          std::cerr << "brasquell sounds: " << error << "\n";
          return 1;
        }
        // The column widths must match the row format below: the 9 of centroid is there 7 digits
        // followed by Hz.
        std::cout << fmt::format("{:<22} {:>7} {:>8} {:>8} {:>9}  {}\n", "name", "seconds",
                                 "peak dB", "rms dB", "centroid", "description");
        for (const auto& e : GameSounds::Entries()) {
          auto clip = GameSounds::Get(e.name);
          ClipStats s = ClipAnalysis::Analyze(*clip);
          // Amplitude to decibels: 1.0 gives 0 dB and 0.5 about -6 dB. The floor of 1e-6 makes
          // silence read -120 dB, where the logarithm of zero would be minus infinity.
          auto db = [](float x) { return 20.0f * std::log10(std::max(x, 1e-6f)); };
          std::cout << fmt::format("{:<22} {:>7.2f} {:>8.1f} {:>8.1f} {:>7.0f}Hz  {}\n", e.name,
                                   s.length, db(s.peak), db(s.rms), s.centroidHz, e.description);
        }
        std::cout << "wrote " << GameSounds::Entries().size() << " files to " << *dir << "\n";
        return 0;
      };
    });
}  // namespace
