// Sound descriptions written by a test as files of their own and read as the content maker reads
// them, so that a message names the file and line the test wrote.
#pragma once

#include "Description.h"
#include "SoundDescription.h"
#include "Synth.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

class SoundText : public testing::Test {
protected:
    TempFolder folder{"brontide-sound-text"};

    std::string Path() const { return folder / "sound.txt"; }
    content::Description Describe(const std::string& text) const {
        std::ofstream(Path()) << text;
        return content::ReadDescription(Path());
    }
    content::SoundPlan Read(const std::string& text) const {
        return content::ReadSound(Describe(text));
    }
    std::vector<double> Mix(const std::string& text) const {
        return content::Synth(Read(text)).Mix();
    }
    std::vector<std::int16_t> Samples(const std::string& text) const {
        return content::Synth(Read(text)).Samples();
    }
};

} // namespace testing_support
