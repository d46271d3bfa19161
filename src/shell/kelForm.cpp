/*
 * Ties the timer and the text routine's form to this form's life: loading sets both, closing takes
 * both back.
 */
#include "shell/kelForm.h"

#include "graphics/modGraphic.h"

#include <memory>

namespace game {

namespace {
std::unique_ptr<kelForm> gKelForm;
} // namespace

kelForm::kelForm() : platform::Form("kelForm"), tmrMain(1000, [this] { tmrMain_Timer(); }) {
    Font().name = "MS Sans Serif";
    Font().size = 12;
}

void kelForm::OnLoad() {
    tmrMain.SetEnabled(true);
    SetTextForm(this);
}

void kelForm::OnClose() {
    tmrMain.SetEnabled(false);
    SetTextForm(nullptr);
}

void kelForm::tmrMain_Timer() {
    const auto& forms = platform::OpenForms();
    // Checked once a second; while another form is open, the count differs from 1 and this one
    // stays.
    if (forms.size() == 1 && forms.front() == this) Unload();
}

kelForm& KelForm() {
    if (!gKelForm) gKelForm = std::make_unique<kelForm>();
    return *gKelForm;
}

void ReleaseKelForm() {
    gKelForm.reset();
}

} // namespace game
