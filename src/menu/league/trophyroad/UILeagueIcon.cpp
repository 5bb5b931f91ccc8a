/*
 * Draws a league and one of its stages as an orb, a master picture or a mini bubble, using media
 * found through the meta registry. UILeagueIcon::Init resolves the league, lets SetLeagueData take
 * over its stages and colours, clamps the stage and then picks the form: mini if there is one,
 * otherwise master or orb by the media's Master flag. SetRank relies on the legendary flag that
 * Init leaves behind, so Init comes first. Image and text references that are not set are skipped,
 * so a template may lack parts.
 */
#include "menu/league/trophyroad/UILeagueIcon.h"

#include "core/util/KLogger.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace VT::MainMenu {

namespace {

// With hideEmpty the object is active exactly when there is a sprite, which also brings it back
// after a league that had none. Without it the active state is left alone.
void SetImage(const Engine::Ref<Engine::Image>& image, const std::shared_ptr<Engine::Sprite>& sprite, bool hideEmpty) {
    if (Engine::Image* live = image.Get()) {
        live->setSprite(sprite);
        if (hideEmpty) {
            live->gameObject().SetActive(sprite != nullptr);
        }
    }
}

// Keeps the image's own transparency: an alpha of 0.5 stays 0.5 whatever alpha the league colour
// has.
void SetRgbKeepAlpha(const Engine::Ref<Engine::Image>& image, const Engine::Color& color) {
    if (Engine::Image* live = image.Get()) {
        live->setColor({color.r, color.g, color.b, live->color().a});
    }
}

} // namespace

void OrbLeagueIcon::Show(const LeagueMedia& media, const StageMedia& stage, std::int32_t stageNumber) {
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(true);
    }
    // The league goes first, because SetStage counts shards by the sprites that SetLeague assigns.
    SetLeague(media);
    SetStage(stage, stageNumber);
}

void OrbLeagueIcon::Hide() {
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(false);
    }
}

void OrbLeagueIcon::SetLeague(const LeagueMedia& media) {
    const std::size_t stages = media.Stages ? media.Stages->size() : 0;
    for (std::size_t i = 0; i < _shards.size(); ++i) {
        // Shards beyond the stage list lose their sprite, so a reused icon keeps none from a
        // longer league. With 3 stages and 5 shards, indices 3 and 4 become empty.
        std::shared_ptr<Engine::Sprite> sprite = i < stages ? (*media.Stages)[i].ShardSprite : nullptr;
        // Only empty shards are hidden here; whether a shard with a picture shows is left to
        // ShowShards.
        SetImage(_shards[i], sprite, sprite == nullptr);
    }
    SetImage(_frameFront, media.FrameFront, false);
    SetImage(_frameBack, media.FrameBack, false);
    SetImage(_orb, media.Orb, true);
    SetImage(_spikes, media.Spikes, true);
    SetRgbKeepAlpha(_orbBack, media.BackColor);
    SetImage(_glow, media.Glow, false);
}

void OrbLeagueIcon::SetStage(const StageMedia& stage, std::int32_t stageNumber) {
    // Stages count from 0, so stage 0 shows one shard and stage 2 shows three.
    ShowShards(stageNumber + 1);
    if (Engine::Image* orb = _orb.Get()) {
        orb->transform().setLocalScale({stage.OrbSize, stage.OrbSize, 0.0F});
    }
}

void OrbLeagueIcon::ShowShards(std::int32_t number) {
    for (const auto& shard : _shards) {
        Engine::Image* image = shard.Get();
        // Skipped without lowering the count. With number 2 and pictures on shards 0, 2 and 3,
        // shards 0 and 2 show and 3 is switched off.
        if (!image || !image->sprite()) {
            continue;
        }
        image->gameObject().SetActive(number > 0);
        --number;
    }
}

void MasterLeagueIcon::Show(const LeagueMedia& media, const StageMedia& stage) {
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(true);
    }
    SetGlows(media);
    SetStage(stage);
}

void MasterLeagueIcon::Hide() {
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(false);
    }
}

// Unlike SetRgbKeepAlpha, this takes the alpha of the media colours too.
void MasterLeagueIcon::SetGlows(const LeagueMedia& media) {
    if (Engine::Image* glow = _glowPrimary.Get()) {
        glow->setColor(media.BackColor);
    }
    if (Engine::Image* glow = _glowSecondary.Get()) {
        glow->setColor(media.FrameColor);
    }
}

void MasterLeagueIcon::SetStage(const StageMedia& stage) {
    Engine::Image* icon = _imageIcon.Get();
    if (!icon) {
        return;
    }
    icon->setSprite(stage.MiniSprite);
    auto* rect = dynamic_cast<Engine::RectTransform*>(&icon->transform());
    if (rect && stage.MiniSprite) {
        // The stage pictures lie in one sheet of 512 x 512.
        const Engine::Rect& area = stage.MiniSprite->rect();
        // Anchors are fractions of the parent, so the picture sits where it lies in the sheet. An
        // area at (128, 256) sized 128 x 64 gives anchors (0.25, 0.5) and (0.5, 0.625).
        rect->setAnchorMin({area.x / SheetSize, area.y / SheetSize});
        rect->setAnchorMax({(area.x + area.width) / SheetSize, (area.y + area.height) / SheetSize});
    }
}

void MiniLeagueIcon::Show(const LeagueMedia& media, const StageMedia& stage) {
    SetImage(_bubble, media.Glow, false);
    SetImage(_miniSprite, stage.MiniSprite, false);
}

void UILeagueIcon::Init(std::int32_t leagueIndex, std::int32_t stageLevel) {
    auto road = MetaRegistryData::TrophyRoadServerData();
    auto league = road ? road->GetLeagueServerData(leagueIndex) : nullptr;
    // An unresolved league still goes on with an empty GUID, so the other overload hides the rank
    // label and renews the legendary flag.
    Init(league ? league->GUID : std::string(), stageLevel);
}

void UILeagueIcon::Init(const std::string& leagueGUID, std::int32_t stageLevel) {
    // A reused icon must not show the former league's rank; SetRank has to follow Init to bring
    // the label back.
    if (Engine::Text* rank = _rankDisplay.Get()) {
        rank->gameObject().SetActive(false);
    }
    auto road = MetaRegistryData::TrophyRoadServerData();
    std::shared_ptr<DataContainers::TrophyRoad::NewLeagueServerData> league;
    if (road) {
        league = road->TutorialLeague && road->TutorialLeague->GUID == leagueGUID
                     ? road->TutorialLeague
                     : road->GetLeagueServerData(std::string_view(leagueGUID));
    }
    // Legendary comes from the server data, while the master form comes from the media, so the two
    // are decided separately.
    _isArchmageLeague = league && league->IsLegendary();
    auto meta = MetaRegistryData::GetLeagueMetaDataById(leagueGUID);
    auto media = MetaRegistryData::UILeagueData();
    // Media is keyed by NameId, not by GUID, hence the metadata lookup first.
    const LeagueMedia* found = media && meta ? media->GetLeagueMedia(meta->NameId) : nullptr;
    SetLeagueData(found);
    // Also protects the clamp and the index below, which need at least one stage.
    if (!found || _leagueStages.empty()) {
        StageID = 0;
        return;
    }
    // With 5 stages, level 7 becomes 4 and level -1 becomes 0.
    StageID = Engine::Mathf::Clamp(stageLevel, 0, StageCount() - 1);
    const StageMedia& stage = _leagueStages[static_cast<std::size_t>(StageID)];
    if (MiniLeagueIcon* mini = _miniIcon.Get()) {
        mini->Show(*found, stage);
        return;
    }
    if (_isMasterLeague) {
        if (OrbLeagueIcon* orb = _orbIcon.Get()) {
            // The icon may have shown the other form before, so that one is hidden.
            orb->Hide();
        }
        if (MasterLeagueIcon* master = _masterIcon.Get()) {
            master->Show(*found, stage);
        }
        return;
    }
    if (OrbLeagueIcon* orb = _orbIcon.Get()) {
        orb->Show(*found, stage, StageID);
    }
    if (MasterLeagueIcon* master = _masterIcon.Get()) {
        master->Hide();
    }
}

void UILeagueIcon::SetLeagueData(const LeagueMedia* media) {
    if (!media) {
        KLogger::LogError("League not found!");
        _leagueStages.clear();
        return;
    }
    _isMasterLeague = media->Master;
    // A copy, with a missing list turned into an empty one, so StageCount is then 0.
    _leagueStages = media->Stages.value_or(std::vector<StageMedia>{});
    // Show repeats this later, but a league without stages never gets that far and takes its look
    // from here.
    if (!_miniIcon.Get()) {
        if (_isMasterLeague) {
            if (MasterLeagueIcon* master = _masterIcon.Get()) {
                master->SetGlows(*media);
            }
        } else if (OrbLeagueIcon* orb = _orbIcon.Get()) {
            orb->SetLeague(*media);
        }
    }
    SetRgbKeepAlpha(_backGlow, media->BackColor);
    GemColor = media->GemColor;
}

void UILeagueIcon::SetRank(std::int32_t rank) {
    Engine::Text* label = _rankDisplay.Get();
    if (!label) {
        return;
    }
    if (!_isArchmageLeague) {
        label->gameObject().SetActive(false);
        return;
    }
    // Rank 0 reads "1", and a negative rank reads "-".
    label->setText(rank < 0 ? std::string("-") : std::to_string(rank + 1));
    label->gameObject().SetActive(true);
}

void ShowLeagueTextColors(Engine::Text& text, const Engine::Gradient* colors) {
    // A reused label must not keep the colours of the league it named before.
    text.setEnableVertexGradient(colors != nullptr);
    if (!colors) {
        return;
    }
    // Only the two ends are sampled, so colour keys between them do not appear; left and right
    // corners match.
    const Engine::Color top = colors->Evaluate(0.0F);
    const Engine::Color bottom = colors->Evaluate(1.0F);
    text.setColorGradient(Engine::VertexGradient(top, top, bottom, bottom));
}

} // namespace VT::MainMenu
