#include "instruments/acquisition_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "calibration/calibration_file.h"
#include "core/form_events.h"
#include "instruments/acquisition.h"

namespace gt::testing {

std::shared_ptr<std::vector<ShownMessage>> answerMessageBoxes(VirtualHost& host, Tester& tester) {
    auto shown = std::make_shared<std::vector<ShownMessage>>();
    struct Poller {
        VirtualHost& host;
        Tester& tester;
        std::weak_ptr<std::vector<ShownMessage>> shown;
        void poll() const {
            auto log = shown.lock();
            if (!log) return;
            for (Form* form : tester.windows.all()) {
                if (form->name.rfind("MsgBox", 0) != 0 || !form->visible) continue;
                const Control* text = form->find("text");
                log->push_back({form->caption, text ? text->caption : ""});
                form->visible = false;
                if (Control* okay = form->find("okay")) clickControl(host, *form, *okay);
            }
            host.post([self = *this] { self.poll(); });
        }
    };
    host.post([poller = Poller{host, tester, shown}] { poller.poll(); });
    return shown;
}

AcquisitionFixture::AcquisitionFixture(sim::UnitPlace place)
    : unit(host, inputs, place), messages(answerMessageBoxes(host, tester)) {
    devices.acquisitionDriver = &driver;
    setFactoryCalibration(tester.state);
    auto& installation = tester.state.installation;
    installation.noController = true;
    installation.irSenseResistorOhms = 247;
    installation.countsPerRevolution = 4096;
}

void AcquisitionFixture::openQuietly() {
    openAcquisition(tester);
    driver.clear();
}

std::string expectedTranscript(const std::string& name, const std::string& actual) {
    const std::string path = std::string(GT_TEST_DATA_DIR) + "/instruments/transcripts/" + name;
    if (std::getenv("GT_UPDATE_TRANSCRIPTS")) std::ofstream(path, std::ios::binary) << actual;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace gt::testing
