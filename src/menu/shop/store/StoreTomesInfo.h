#pragma once

// The tome information dialog of the store's tome section: for three fixed tomes, how many cards each
// league's tome holds and by which rarities.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <string>

namespace VT {
class IRegistryDataAdapter;
}

namespace VT::Shop {

class IStoreTomesInfoModel {
public:
    virtual ~IStoreTomesInfoModel() = default;
    virtual std::string GetInfo() = 0;
};

class StoreTomesInfoModel : public Engine::MonoBehaviour, public IStoreTomesInfoModel {
public:
    static constexpr const char* TomeIds[] = {"400011", "400012", "400013"};

    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }
    std::string GetInfo() override;

private:
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

class IStoreTomesInfoView {
public:
    virtual ~IStoreTomesInfoView() = default;
    virtual Engine::Event<void()>& OnTomesInfoButtonPressed() = 0;
};

class StoreTomesInfoView : public Engine::MonoBehaviour, public IStoreTomesInfoView {
public:
    Engine::Event<void()>& OnTomesInfoButtonPressed() override { return _onTomesInfoButtonPressed; }
    // Wired to the information button.
    void TomesInfoButtonPressed() { _onTomesInfoButtonPressed.Invoke(); }

private:
    Engine::Event<void()> _onTomesInfoButtonPressed;
};

class StoreTomesInfoPresenter : public Engine::MonoBehaviour {
public:
    void Construct(IStoreTomesInfoModel& model, IStoreTomesInfoView& view);

protected:
    void OnDestroy() override;

private:
    void TomesInfoButtonPressedHandler();

    IStoreTomesInfoModel* _model = nullptr;
    IStoreTomesInfoView* _view = nullptr;
};

} // namespace VT::Shop
