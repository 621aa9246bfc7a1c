// A settings view the skin builder made from a description: its size, and each control bound to the
// controller's parameter of its name. The view holds a reference on the controller and one on each bound
// parameter, so they outlive it whatever the host drops first.
#pragma once

#include "codec/base/host_parameters.h"
#include "codec/base/plug_controller.h"
#include "codec/base/plugin_view.h"
#include "host/skin_description.h"

#include <vector>

namespace host {

class SkinView : public Korvandel::CPluginView {
public:
    struct Control {
        SkinControl description;
        Korvandel::IHostParameter* parameter;
    };

    // `parameters` are the controls' parameters in the description's order.
    SkinView(const SkinDescription& description, Korvandel::IPlugController* controller,
             const std::vector<Korvandel::IHostParameter*>& parameters);

    const std::string& name() const { return name_; }
    const std::vector<Control>& controls() const { return controls_; }
    Korvandel::IPlugController* controller() const { return controller_; }

private:
    ~SkinView() override;

    std::string name_;
    Korvandel::IPlugController* controller_;
    std::vector<Control> controls_;
};

}  // namespace host
