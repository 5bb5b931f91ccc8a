/*
 * Declares a base component and one derived component for each part of the card. CardPiece owns
 * the link to the holder, and a derived class supplies DataChangedHandler to draw a record. A
 * class that overrides Awake has to call the base version, or it never subscribes. PlayerStatus,
 * NotificationTime and NotificationText also handle language changes, for which the first two keep
 * their last values while the third reads the holder again.
 */
#pragma once

// The short player card: small components on one card object, each redrawing its own piece (avatar, level,
// rating, buttons, status, activity line and its age) whenever the card's data holder gets a new record. The
// social window's list rows and the tray pop-up carry it.

#include "core/util/DateTime.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/widgets/InfinityScrollViews.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace VT {
class TimeSpanTextView;
namespace DataContainers {
class FriendItemViewData;
}
namespace MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}
} // namespace VT

namespace VT::MainMenu::Friend::Card {

using VT::InfinityShortProfileDataView;

// A piece of the card: finds the data holder on its object when created.
class CardPiece : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
    // Runs on each OnDataChanged of the holder. The record may lack a profile or an activity, so
    // implementations check the part they read.
    virtual void DataChangedHandler(const InfinityShortProfileData& data) = 0;
    // Whether the piece lets go of the holder when destroyed.
    virtual bool UnsubscribesFromData() const { return true; }
    // Null when the object has no holder, and also before Awake has run.
    InfinityShortProfileDataView* Holder() const { return _holder.Get(); }

private:
    Engine::Ref<InfinityShortProfileDataView> _holder;
};

class PlayerAvatar : public CardPiece {
public:
    Engine::Ref<Engine::Image> _avatarImage;

protected:
    void DataChangedHandler(const InfinityShortProfileData& data) override;
    // Leaves the data handler in place on destruction; CardPiece::OnDestroy then does nothing for
    // this class.
    bool UnsubscribesFromData() const override { return false; }
};

class PlayerLevel : public CardPiece {
public:
    Engine::Ref<Engine::Text> _levelText;

protected:
    void DataChangedHandler(const InfinityShortProfileData& data) override;
};

class PlayerRating : public CardPiece {
public:
    Engine::Ref<Engine::Text> _ratingText;

protected:
    void DataChangedHandler(const InfinityShortProfileData& data) override;
    bool UnsubscribesFromData() const override { return false; }
};

class PlayerButtonsInteractable : public CardPiece {
public:
    // Empty references in the list are skipped, so slots may be left unassigned.
    std::vector<Engine::Ref<Engine::Button>> _buttons;

protected:
    void DataChangedHandler(const InfinityShortProfileData& data) override;
    bool UnsubscribesFromData() const override { return false; }
};

class PlayerStatus : public CardPiece {
public:
    Engine::Ref<Engine::Text> _statusText;
    // Source of the colours and localization keys for every status. Without it SetStatus only
    // stores its arguments.
    std::shared_ptr<const DataContainers::FriendItemViewData> _friendItemViewData;
    // Writes the Offline line together with its age; the other statuses unsubscribe it.
    Engine::Ref<TimeSpanTextView> _timeView;
    // When false, Invited is drawn as Online.
    bool _showInvitedStatus = false;

    // Can also be called directly, without a record from the holder. The values given here are the
    // ones a language change redraws.
    void SetStatus(DataContainers::PlayerStatus status, const DateTime& lastSeen);
    DataContainers::PlayerStatus LastStatus() const { return _lastStatus; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void DataChangedHandler(const InfinityShortProfileData& data) override;
    bool UnsubscribesFromData() const override { return false; }

private:
    void LanguageChanged() { SetStatus(_lastStatus, _lastSeen); }

    DateTime _lastSeen;
    // Starts as Unknown, so a language change before the first record draws the Unknown line.
    DataContainers::PlayerStatus _lastStatus = DataContainers::PlayerStatus::Unknown;
};

class NotificationTime : public CardPiece {
public:
    Engine::Ref<TimeSpanTextView> _timeView;

protected:
    void Awake() override;
    void OnDestroy() override;
    void DataChangedHandler(const InfinityShortProfileData& data) override;
    bool UnsubscribesFromData() const override { return false; }

private:
    void LanguageChanged();

    // Creation time of the last activity received; records without an activity leave it alone.
    DateTime _notificationTime;
};

class NotificationText : public CardPiece {
public:
    // The nickname takes the place of {0}. The trailing space separates it from the activity text,
    // which Compose appends directly.
    static constexpr const char* DefaultNameFormat =
        "<size=32><font=\"NotoSans\\ASCII\\NotoSans-Bold SDF\"><color=#FFF2A8>{0}</color></font></size> ";

    // Compose writes at most one of the two texts for an activity, depending on its type.
    Engine::Ref<Engine::Text> _textLong;
    Engine::Ref<Engine::Text> _textShort;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _cardIcon;
    Engine::Ref<Engine::GameObject> _playerRating;
    Engine::Ref<Engine::Image> _facebookAvatarImage;
    // Must keep a {0} placeholder that fits a single argument, since each activity line starts
    // from this format.
    std::string _playerNameFormat = DefaultNameFormat;

protected:
    void Awake() override;
    void OnDestroy() override;
    void DataChangedHandler(const InfinityShortProfileData& data) override;

private:
    void LanguageChanged();
    void Compose(const InfinityShortProfileData& data);
    // Also fills and shows _cardIcon, hence not const.
    std::string CardName(const std::string& cardId);
};

} // namespace VT::MainMenu::Friend::Card
