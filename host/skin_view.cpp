/*
 * Pairs each control description with its parameter and holds the references until destruction.
 */
#include "host/skin_view.h"

using namespace Korvandel;

namespace host {

SkinView::SkinView(const SkinDescription& description, IPlugController* controller,
                   const std::vector<IHostParameter*>& parameters)
    : CPluginView(&description.rect), name_(description.name), controller_(controller) {
    controller_->addReference();
    // Pairing is by index, so `parameters` must not be longer than description.controls.
    for (size_t i = 0; i < parameters.size(); ++i) {
        parameters[i]->addReference();
        controls_.push_back({description.controls[i], parameters[i]});
    }
}

SkinView::~SkinView() {
    for (const Control& c : controls_) c.parameter->dropReference();
    controller_->dropReference();
}

}  // namespace host
