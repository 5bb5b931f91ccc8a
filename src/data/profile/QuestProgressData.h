#pragma once

// One line of quest progress for display (not serialised).

#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace VT::DataContainers {

class IQuestProgressData {
public:
    virtual ~IQuestProgressData() = default;
    virtual const std::string& GetGUID() const = 0;
    virtual const std::string& GetTitle() const = 0;
    virtual const std::string& GetDescription() const = 0;
    virtual const std::shared_ptr<Engine::Sprite>& GetIcon() const = 0;
    virtual std::int32_t GetFromValue() const = 0;
    virtual std::int32_t GetToValue() const = 0;
    virtual std::int32_t GetTotalValue() const = 0;
};

class QuestProgressData : public IQuestProgressData {
public:
    QuestProgressData(std::string guid, std::string title, std::string description,
                      std::shared_ptr<Engine::Sprite> icon, std::int32_t fromValue, std::int32_t toValue,
                      std::int32_t totalValue)
        : _guid(std::move(guid)), _title(std::move(title)), _description(std::move(description)),
          _icon(std::move(icon)), _fromValue(fromValue), _toValue(toValue), _totalValue(totalValue) {}

    const std::string& GetGUID() const override { return _guid; }
    const std::string& GetTitle() const override { return _title; }
    const std::string& GetDescription() const override { return _description; }
    const std::shared_ptr<Engine::Sprite>& GetIcon() const override { return _icon; }
    std::int32_t GetFromValue() const override { return _fromValue; }
    std::int32_t GetToValue() const override { return _toValue; }
    std::int32_t GetTotalValue() const override { return _totalValue; }

private:
    std::string _guid;
    std::string _title;
    std::string _description;
    std::shared_ptr<Engine::Sprite> _icon;
    std::int32_t _fromValue;
    std::int32_t _toValue;
    std::int32_t _totalValue;
};

} // namespace VT::DataContainers
