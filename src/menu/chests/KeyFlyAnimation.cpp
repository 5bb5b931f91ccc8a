/*
 * Turns a list of key counts per slot into one tweened flight per key. The presenter's Play asks
 * the view whether the menu is free, flies at once or polls each frame until it is, then Fly calls
 * Init and PlayKeyFly in pairs, key by key. The view holds only the latest key's data, so the two
 * calls must stay paired, while each running sequence keeps its own references. When a key lands,
 * the view raises its impact event, and the presenter answers with a sound and a refresh of the
 * slot's bar.
 */
#include "menu/chests/KeyFlyAnimation.h"

#include "app/CanvasController.h"
#include "app/audio/UISound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "menu/chests/ChestSlots.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/RegisteringPanelController.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

namespace VT::MainMenu::Lootbox {

KeyFlyAnimationData::KeyFlyAnimationData(Engine::GameObject* keyObject, Engine::Transform* target, std::int32_t counter,
                                         std::int32_t total, std::int32_t keysForChest)
    : _keyObject(keyObject), _target(target), _counter(counter), _total(total), _keysForChest(keysForChest) {}

// Converts to the holder's local space because the key is a child of the holder and the tweens
// drive its local position. Without a live target the result is the holder's origin.
Engine::Vector3 KeyFlyAnimationData::GetTargetPosition(const Engine::Transform& animationElementsHolder) const {
    const Engine::Transform* target = _target.Get();
    return target ? animationElementsHolder.InverseTransformPoint(target->position()) : Engine::Vector3::zero;
}

// Reads the key's current local position as the centre, so it has to be called before the key
// starts moving.
Engine::Vector3 KeyFlyAnimationData::GetFirstMovePosition(float spawnRadius) const {
    const Engine::GameObject* key = _keyObject.Get();
    const Engine::Vector3 start = key ? key->transform().localPosition() : Engine::Vector3::zero;
    // A lone key has nothing to spread from, so it pauses where it spawned.
    if (_total < 2) {
        return start;
    }
    // Integer division gives whole degrees per step: with 4 keys the step is 90, so counter 3 sits
    // at 270 degrees.
    const float degrees = static_cast<float>((360 / _total) * _counter);
    const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
    return start + Engine::Vector3(std::cos(radians), std::sin(radians), 0.0F) * spawnRadius;
}

void LootboxKeyAnimationView::Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    _uiSoundPlayer = gameObject().GetComponent<UISoundPlayer>();
}

// Calls the action before returning, which Play and WaitAndFly rely on since they pass lambdas
// that capture a local by reference. An empty action is ignored.
void LootboxKeyAnimationView::CanPlay(std::function<void(bool)> action) {
    if (!action) {
        return;
    }
    const CanvasController* canvas = CanvasController::Instance();
    const Shell::GameplayWindowsManager* gameplay = Shell::GameplayWindowsManager::Instance();
    const Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
    const auto& reportBusy = *KeyFlightGate::MatchReportBusy;
    // A missing canvas counts as not free, whereas a missing window manager, a missing registry or
    // an unset MatchReportBusy holds nothing back.
    const bool free = canvas && canvas->IsMainMenuLoaded() && !(reportBusy && reportBusy()) &&
                      !(gameplay && gameplay->IsHaveOpenedWindow()) && !(registry && registry->IsHaveOpenedWindow());
    // During the hard tutorial the keys fly whatever covers the menu.
    action(free || (_playerClientDataAdapter && _playerClientDataAdapter->HardTutorialIsActive()));
}

void LootboxKeyAnimationView::PlayItemCompleteSound() {
    if (_uiSoundPlayer) {
        _uiSoundPlayer->Play(_itemCompleteSound);
    }
}

void LootboxKeyAnimationView::PlayStartItemSound() {
    if (_uiSoundPlayer) {
        _uiSoundPlayer->Play(_startItemSound);
    }
}

void LootboxKeyAnimationView::Init(Engine::Transform* targetTransform, std::int32_t counter, std::int32_t keyTotalCount,
                                   std::int32_t keys) {
    Engine::Transform* holder = _animationElementsHolder.Get();
    Engine::GameObject* key = Engine::Object::Instantiate(_animationParams.Template, holder);
    if (key) {
        // Stays hidden until its turn in the sequence, otherwise all the keys would show at the
        // spawn point at once.
        key->SetActive(false);
        Engine::Transform& transform = key->transform();
        if (const Engine::Transform* spawn = _spawnTransform.Get()) {
            transform.setPosition(spawn->position());
        }
        transform.setLocalScale(Engine::Vector3::one * _animationParams.StartScale);
        // Centres the random tilt on zero: with the default of 20, a random value of 0 gives -10
        // degrees and 1 gives +10.
        const float angle = (Engine::Random::value() - 0.5F) * _maxAppereanceRandomAngel;
        transform.setLocalRotation(transform.localRotation() * Engine::Quaternion::Euler({0.0F, 0.0F, angle}));
    }
    // Replaced even when no key was made, so PlayKeyFly then finds a null key and returns instead
    // of reusing the previous flight's data.
    _data = std::make_shared<KeyFlyAnimationData>(key, targetTransform, counter, keyTotalCount, keys);
}

// Builds the whole flight up front: staggered delay, reveal, fan-out, pause, then the move to the
// target. Both end points are worked out here, so a target that moves later isn't followed.
void LootboxKeyAnimationView::PlayKeyFly() {
    const std::shared_ptr<IKeyFlyAnimationData> data = _data;
    Engine::GameObject* key = data ? data->KeyObject() : nullptr;
    Engine::Transform* holder = _animationElementsHolder.Get();
    if (!key || !holder) {
        return;
    }
    const AnimationParams& params = _animationParams;
    Engine::Transform& transform = key->transform();
    const Engine::Vector3 target = data->GetTargetPosition(*holder);
    const Engine::Transform* spawn = _spawnTransform.Get();
    const Engine::Transform* targetTransform = data->TargetTransform();
    // Mirrored when it flies to the left.
    const bool right = spawn && targetTransform && spawn->position().x < targetTransform->position().x;
    const Engine::Vector3 direction = right ? Engine::Vector3(1.0F, 1.0F, 1.0F) : Engine::Vector3(-1.0F, 1.0F, 1.0F);
    const Engine::Vector3 fan = data->GetFirstMovePosition(params.SpawnRadius);

    auto sequence = Engine::Tweens::NewSequence();
    // Staggers the keys by their place in the flight: with an interval of 0.1, counter 3 starts
    // 0.3 after counter 0.
    sequence->AppendInterval(params.StartInterval * static_cast<float>(data->KeyCounter()));
    const Engine::Ref<Engine::GameObject> keyRef(key);
    sequence->AppendCallback([keyRef] {
        if (Engine::GameObject* live = keyRef.Get()) {
            live->SetActive(true);
        }
    });
    auto firstScale = Engine::Tweens::ScaleTo(transform, direction * params.FirstMoveScale, params.FirstMoveDuration);
    firstScale->SetEase(params.FirstScaleCurve);
    sequence->Append(firstScale);
    sequence->Join(Engine::Tweens::LocalMoveTo(transform, fan, params.FirstMoveDuration));
    sequence->AppendInterval(params.WaitDuration);
    auto secondScale =
        Engine::Tweens::ScaleTo(transform, direction * params.SecondMoveScale, params.SecondMoveDuration);
    secondScale->SetEase(params.SecondScaleCurve);
    sequence->Append(secondScale);
    // X and y are tweened separately so that each can follow its own curve, which lets the path
    // bend. Each setter rereads the position and changes one axis, leaving the other tween's
    // progress intact.
    Engine::Transform* moved = &transform;
    auto moveX = Engine::Tweens::To([moved] { return moved->localPosition().x; },
                                    [moved](float x) {
                                        Engine::Vector3 position = moved->localPosition();
                                        position.x = x;
                                        moved->setLocalPosition(position);
                                    },
                                    target.x, params.SecondMoveDuration);
    moveX->SetEase(params.SecondMoveCurveX);
    sequence->Join(moveX);
    auto moveY = Engine::Tweens::To([moved] { return moved->localPosition().y; },
                                    [moved](float y) {
                                        Engine::Vector3 position = moved->localPosition();
                                        position.y = y;
                                        moved->setLocalPosition(position);
                                    },
                                    target.y, params.SecondMoveDuration);
    moveY->SetEase(params.SecondMoveCurveY);
    sequence->Join(moveY);
    // Ties the sequence to the key's lifetime, which matters because the x and y tweens hold a raw
    // pointer to its transform.
    sequence->SetLink(*key);
    const Engine::Ref<LootboxKeyAnimationView> self(this);
    const Engine::Ref<Engine::Transform> targetRef(data->TargetTransform());
    // Captures checked references rather than pointers, since the view or the target may be gone
    // by landing time. The key is removed either way, but the impact is raised only if both are
    // still alive.
    sequence->OnComplete([self, keyRef, targetRef] {
        if (Engine::GameObject* live = keyRef.Get()) {
            Engine::Object::Destroy(live);
        }
        LootboxKeyAnimationView* view = self.Get();
        Engine::Transform* landed = targetRef.Get();
        if (view && landed) {
            view->_onKeyImpact.Invoke(landed->gameObject().GetComponent<IBarPresenter>(), false);
        }
    });
}

void KeyAnimationPresenterBase::ConstructView(ILootboxKeyAnimationView& view) {
    _view = &view;
    _view->OnKeyImpact().Subscribe({this, &KeyAnimationPresenterBase::KeyImpact});
}

// Unsubscribes with the same object and method pair that ConstructView registered, then stops the
// pending waits, which would otherwise resume on a destroyed presenter.
void KeyAnimationPresenterBase::OnDestroy() {
    if (_view) {
        _view->OnKeyImpact().Unsubscribe({this, &KeyAnimationPresenterBase::KeyImpact});
    }
    for (const Engine::TaskHandle& handle : _waiting) {
        StopCoroutine(handle);
    }
    _waiting.clear();
}

void KeyAnimationPresenterBase::Play(std::vector<std::int32_t> keys) {
    if (!_view) {
        return;
    }
    // A list that sums to zero ends here, with no sound and no wait, unless the subclass wants
    // empty flights.
    if (!PlaysEmpty() && std::accumulate(keys.begin(), keys.end(), 0) <= 0) {
        return;
    }
    bool now = false;
    _view->CanPlay([&now](bool can) { now = can; });
    if (now) {
        Fly(keys);
    } else {
        // The keys are moved into the coroutine because it outlives this call.
        _waiting.push_back(StartCoroutine(WaitAndFly(std::move(keys))));
    }
}

Engine::Task<> KeyAnimationPresenterBase::WaitAndFly(std::vector<std::int32_t> keys) {
    for (;;) {
        // Yields before the first check, as Play has just found the menu busy in this frame.
        co_await Engine::NextFrame();
        bool can = false;
        _view->CanPlay([&can](bool value) { can = value; });
        if (can) {
            break;
        }
    }
    Fly(keys);
}

// The bar may be null, in which case the landing still sounds but nothing is refreshed.
void KeyAnimationPresenterBase::KeyImpact(IBarPresenter* bar, bool) {
    _view->PlayItemCompleteSound();
    if (bar) {
        bar->UpdateKeyCount();
    }
}

// Counts keys across all slots, so they share one circle and one stagger. For {2, 0, 1} the total
// is 3: slot 0 gets counters 0 and 1, slot 2 gets counter 2, and they fan out at 0, 120 and 240
// degrees. The start sound plays once for the whole flight.
void LootboxKeyAnimationPresenter::Fly(const std::vector<std::int32_t>& keys) {
    _view->PlayStartItemSound();
    const std::int32_t total = std::accumulate(keys.begin(), keys.end(), 0);
    std::int32_t counter = 0;
    for (std::size_t slot = 0; slot < keys.size(); ++slot) {
        for (std::int32_t key = 0; key < keys[slot]; ++key) {
            // A slot without a presenter yields a null target, so its key flies to the holder's
            // origin and raises no impact.
            ILootboxPresenter* presenter =
                _lootboxPanelPresenter ? _lootboxPanelPresenter->GetTome(static_cast<std::int32_t>(slot)) : nullptr;
            _view->Init(presenter ? presenter->GetTransform() : nullptr, counter, total, keys[slot]);
            _view->PlayKeyFly();
            ++counter;
        }
    }
}

} // namespace VT::MainMenu::Lootbox
