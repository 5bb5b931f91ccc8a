/*
 * Fetches the news posts and turns the transport records into models the menu can show. GetNews
 * sends the request, and its answer runs each record through NewsModel::UpdateFrom, which parses
 * the dates and passes the content blocks to ContentModel. A date that does not parse marks the
 * whole post unreadable, and GetNews then leaves that post out while keeping the others. The
 * finished list goes to the event, the callback and the returned operation, in that order.
 */
#include "menu/services/NewsService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "core/util/EnumUtils.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "profile/services/SpecialOfferServices.h"

#include <charconv>
#include <optional>
#include <utility>

namespace VT::Models {

using namespace DataContainers;

namespace {

// Unix milliseconds as decimal text; a missing text is 0, anything else that is no number does not read.
std::optional<DateTime> Milliseconds(const std::string& text) {
    // The zero start value is what an empty text yields, so it becomes the Unix epoch itself,
    // while "1500" becomes one and a half seconds after it.
    std::int64_t value = 0;
    if (!text.empty()) {
        // from_chars stops at the first character that is no digit, so the end pointer is compared
        // too: "12x" parses as 12 but leaves "x" over and is refused. A number too large for 64
        // bits comes back as an error, as does a leading space or plus sign.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
    }
    return TimeUtils::UnixSecondsToUtc(0).AddMilliseconds(static_cast<double>(value));
}

// The poll's time text; what follows the first "Z" is cut off when the whole does not read.
std::optional<DateTime> PollDate(const std::string& text) {
    // An empty poll date counts as readable and gives the minimum date, not the epoch that an
    // empty post date gives.
    if (text.empty()) {
        return DateTime::MinValue();
    }
    if (auto date = TimeUtils::TryInnerTimeToUtc(text)) {
        return date;
    }
    // The retry keeps the "Z" itself: a text ending in "10:00:00Z extra" is tried again as one
    // ending in "10:00:00Z". Without a "Z" there is nothing to cut, and the date stays unreadable.
    const auto z = text.find('Z');
    return z == std::string::npos ? std::nullopt : TimeUtils::TryInnerTimeToUtc(text.substr(0, z + 1));
}

// Picks the model by the interface the block implements, trying one cast after another, so the
// first match wins. The readable flag is shared by all blocks of a post; this function can lower
// it but never raises it again.
std::shared_ptr<ANewsContentModel> ContentModel(const INewsContentData& data, bool& readable) {
    std::shared_ptr<ANewsContentModel> model;
    if (const auto* text = dynamic_cast<const ITextContentData*>(&data)) {
        auto m = std::make_shared<TextContentModel>();
        m->Text = text->GetText();
        model = m;
    } else if (const auto* image = dynamic_cast<const IImageContentData*>(&data)) {
        auto m = std::make_shared<ImageContentModel>();
        m->URL = image->GetURL();
        model = m;
    } else if (const auto* card = dynamic_cast<const ICardContentData*>(&data)) {
        auto m = std::make_shared<CardContentModel>();
        m->Id = card->GetId();
        m->Text = card->GetText();
        model = m;
    } else if (const auto* deck = dynamic_cast<const IDeckContentData*>(&data)) {
        auto m = std::make_shared<DeckContentModel>();
        m->Header = deck->GetHeader();
        m->Subheader = deck->GetSubheader();
        m->CardIds = deck->GetIds().value_or(std::vector<std::string>{});
        model = m;
    } else if (const auto* share = dynamic_cast<const IShareContentData*>(&data)) {
        auto m = std::make_shared<ShareContentModel>();
        m->Text = share->GetText();
        m->URL = share->GetURL();
        model = m;
    } else if (const auto* poll = dynamic_cast<const IPollContentData*>(&data)) {
        auto m = std::make_shared<PollContentModel>();
        m->Header = poll->GetHeader();
        const auto start = PollDate(poll->GetStartDate());
        const auto end = PollDate(poll->GetEndDate());
        // Keeping the old value in the condition lets one bad poll spoil the post even when a
        // later poll parses well.
        readable = readable && start && end;
        m->StartDate = start.value_or(DateTime::MinValue());
        m->EndDate = end.value_or(DateTime::MinValue());
        const auto answers = poll->GetAnswers();
        // The models are sized first and then filled by index, so the answers keep the order of
        // the data.
        m->Answers.resize(answers.Count());
        for (std::size_t i = 0; i < answers.Count(); ++i) {
            m->Answers[i].Answer = answers[i].GetAnswer();
        }
        model = m;
    } else {
        // A block that matches none of the casts still takes its place in the list, as a divider
        // without data.
        model = std::make_shared<DividerContentModel>();
    }
    // The type is copied from the data and not derived from the class chosen above, so a block
    // that fell through to the divider model still reports its own type.
    model->ContentType = data.GetType();
    return model;
}

} // namespace

bool NewsModel::UpdateFrom(const INewsData& data) {
    Id = data.GetId();
    CrossId = data.GetCrossId();
    Title = data.GetTitle();
    Subtitle = data.GetSubtitle();
    Description = data.GetDescription();
    Category = EnumUtils::StringToEnum<NewsCategory>(data.GetCategory(), true, NewsCategory::Common);
    Type = EnumUtils::StringToEnum<NewsType>(data.GetType(), true, NewsType::Banner);
    Theme = EnumUtils::StringToEnum<NewsTheme>(data.GetTheme(), true, NewsTheme::News);
    LinkURL = data.GetLinkURL();
    PostId = data.GetPostId();
    ImageURL = data.GetImageURL();
    Platforms = data.GetPlatforms().value_or(std::vector<std::string>{});
    Countries = data.GetCountries().value_or(std::vector<std::string>{});
    Language = data.GetLanguage();
    LifeTime = data.GetLifeTime();
    IsCritical = data.GetIsCritical();
    PublicationDateStr = data.GetPublicationDate();
    EndDateStr = data.GetEndDat();
    // All three dates are parsed before the results are combined, so one failure does not keep the
    // others from being filled in; the failed one gets the minimum date.
    const auto published = Milliseconds(data.GetPublicationDate());
    const auto created = Milliseconds(data.GetCreatedAtDate());
    const auto ends = Milliseconds(data.GetEndDat());
    bool readable = published && created && ends;
    PublicationDate = published.value_or(DateTime::MinValue());
    CreatedAt = created.value_or(DateTime::MinValue());
    EndDate = ends.value_or(DateTime::MinValue());
    // Clearing first lets the same model be updated twice without doubling its blocks.
    Content.clear();
    auto content = data.GetContentData();
    // A missing content list makes the post unreadable, whereas a list that is present but empty
    // passes.
    if (!content) {
        return false;
    }
    for (const auto& block : *content) {
        Content.push_back(ContentModel(*block, readable));
    }
    return readable;
}

} // namespace VT::Models

namespace VT::Transport {

std::shared_ptr<AsyncOperation<NewsService::NewsList>>
NewsService::GetNews(const std::string& country, std::function<void(bool, NewsList)> callback) {
    auto op = std::make_shared<AsyncOperation<NewsList>>();
    // With no request manager the callback and the operation both get null before the method
    // returns, so a caller must be ready for its callback to run inside the call.
    if (!_requestManager) {
        if (callback) {
            callback(false, nullptr);
        }
        op->CompleteWithData(nullptr);
        return op;
    }
    ParameterizedUrlBuilder url(NEWS);
    url.AddField("platform", Services::SpecialOfferService::PlatformName())
        .AddField("country", country)
        .AddField("language", Localization::LanguageToShortLanguage(Localization::GetLanguage()));
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    SetRequestCallback<std::vector<DataContainers::NewsData>>(
        *request,
        [this, op, callback = std::move(callback)](bool success, std::vector<DataContainers::NewsData> posts) {
            if (!success) {
                if (callback) {
                    callback(false, nullptr);
                }
                op->CompleteWithData(nullptr);
                return;
            }
            auto list = std::make_shared<std::vector<std::shared_ptr<Models::NewsModel>>>();
            // An unreadable post costs only itself: of three posts with one bad date, two are
            // delivered and the call still counts as a success. If none reads, the list is empty
            // but not null; null is kept for failure.
            for (const auto& post : posts) {
                auto model = std::make_shared<Models::NewsModel>();
                if (!model->UpdateFrom(post)) {
                    KLogger::LogErrorFormat("[NewsService] - the post {0} does not read: skipped", post.GetId());
                    continue;
                }
                list->push_back(std::move(model));
            }
            // From here on the list is held as const, because the event's subscribers, the
            // callback and the operation all share the same vector.
            NewsList news = list;
            OnNewsReceived.Invoke(news);
            if (callback) {
                callback(true, news);
            }
            op->CompleteWithData(news);
        });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("NewsService"));
}

} // namespace VT::Transport
