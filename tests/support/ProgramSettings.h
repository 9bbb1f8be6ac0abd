// The program's settings object, as start-up makes it, for tests of code that reads settings.
// Header-only, so that it uses the platform state of whichever library the test links.
#pragma once

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>

#include <gtest/gtest.h>

namespace qx::test {

class ProgramSettings
{
public:
    ProgramSettings()
    {
        Global::ConfigureProgramSettings(m_settings);
        Global::Settings = &m_settings;
    }
    ~ProgramSettings() { Global::Settings = nullptr; }
    ProgramSettings(const ProgramSettings &) = delete;
    ProgramSettings &operator=(const ProgramSettings &) = delete;

    cRegSettings &settings() { return m_settings; }

private:
    cRegSettings m_settings;
};

// A whole test program that runs with the settings object in place (the private settings
// folder of the test main keeps it away from the user's own).
class ProgramSettingsEnvironment : public testing::Environment
{
public:
    void SetUp() override { m_settings = std::make_unique<ProgramSettings>(); }
    void TearDown() override { m_settings.reset(); }

private:
    std::unique_ptr<ProgramSettings> m_settings;
};

} // namespace qx::test
