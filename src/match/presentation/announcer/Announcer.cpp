/*
 * Builds the trigger table, registers the event of each track with the audio system and hands the
 * table to a new announcer object. The track ids written here are the strings that requests later
 * pass as their parameter, so an id changed here has to change at its callers too. A request with
 * an id that its row doesn't hold plays nothing.
 */
#include "match/presentation/announcer/Announcer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "match/presentation/announcer/Commentator.h"

#include <initializer_list>
#include <vector>

namespace VT::Gameplay::View::CommentatorSystem {
namespace {

constexpr float LineLength = 1.5F;
constexpr float CountdownLineLength = 0.8F;

TriggerData Row(Trigger trigger, Reciever receiver, std::int32_t weight, std::initializer_list<std::string_view> ids) {
    TriggerData data{.Trigger = trigger, .Reciever = receiver, .Weight = weight, .Tracks = {}};
    for (const std::string_view id : ids) {
        data.Tracks.push_back({std::string(id), AnnouncerEvent(std::string(id))});
    }
    return data;
}

} // namespace

std::string AnnouncerEvent(std::string_view trackId) {
    return "event:/VO/Announcer/" + std::string(trackId);
}

void BuildAnnouncer() {
    std::vector<TriggerData> table = {
        Row(Trigger::GREETING, Reciever::GLOBAL, 2, {"greeting_1", "greeting_2"}),
        Row(Trigger::MATCH_BEGIN, Reciever::GLOBAL, 2, {"begin_team", "begin_ffa"}),
        Row(Trigger::KILL, Reciever::PERSONAL, 3, {"kill_duel", "kill_team", "kill"}),
        Row(Trigger::KILL_STREAK, Reciever::PERSONAL, 4, {"double", "tripple", "quad", "penta"}),
        Row(Trigger::MATCH_RESULT, Reciever::PERSONAL, 4,
            {"team_victory", "team_defeat", "1", "2", "3", "4", "5", "6", "duel_victory", "duel_win1", "duel_win4",
             "duel_comf3", "duel_comf4"}),
        Row(Trigger::SUDDEN_DEATH, Reciever::GLOBAL, 4, {"sudden_death", "overtime"}),
    };
    TriggerData countdown{.Trigger = Trigger::COUNTDOWN, .Reciever = Reciever::GLOBAL, .Weight = 4, .Tracks = {}};
    // Id and event differ here: id 3 plays the countdown_3 event, while id 3 of the match result
    // row plays the event named just 3.
    for (int n = 1; n <= 10; ++n) {
        countdown.Tracks.push_back({std::to_string(n), AnnouncerEvent("countdown_" + std::to_string(n))});
    }
    // The registration loop below reads the table, so the countdown row has to be in it by now,
    // and the move into the component has to come last.
    table.push_back(std::move(countdown));
    // The voice lines come with the announcer.
    for (const TriggerData& row : table) {
        for (const TrackData& track : row.Tracks) {
            Engine::AudioSystem::RegisterEvent(
                {.path = track.Event, .length = row.Trigger == Trigger::COUNTDOWN ? CountdownLineLength : LineLength});
        }
    }
    Engine::GameObject& object = Engine::GameObject::Create(std::string(AnnouncerName));
    // Awake copies _triggers into its lookup once, so the object stays inactive until the table is
    // assigned.
    object.SetActive(false);
    object.AddComponent<Commentator>()->_triggers = std::move(table);
    object.SetActive(true);
}

} // namespace VT::Gameplay::View::CommentatorSystem
