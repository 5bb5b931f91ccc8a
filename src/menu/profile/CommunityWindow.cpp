/*
 * Shows the news window of the menu: a carousel of fixed news, a recycled list of common news and
 * buttons to social pages. CommunityWindowPresenter leads: Open shows the loading state and asks
 * the model for news, and NewsFetched merges the answer into its two lists and hands them to the
 * view. Each card is its own small model, view and presenter, drawn once its picture request is
 * answered. Seen news travel from the view through the presenter to the model and return as a
 * report. The stored date of the last seen publication decides what is marked as new, on cards and
 * in the menu badge alike.
 */
#include "menu/profile/CommunityWindow.h"

#include "app/SessionStores.h"
#include "backend/client/ServiceManager.h"
#include "core/scene/UIUtils.h"
#include "core/util/KLogger.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizedText.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/profile/NewsCarousel.h"
#include "menu/profile/NewsContentCache.h"
#include "menu/profile/NewsWindow.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <algorithm>
#include <cstdlib>

namespace VT::MainMenu {

namespace {

IPlayerClientDataAdapter& Adapter() {
    return PlayerClientDataAdapter::Instance();
}

std::string Country() {
    return ModelCollection::Instance().GeoLocation.Country;
}

// Null entries in the list are passed over and match no id.
bool HasId(const NewsItems& list, const std::string& id) {
    return std::any_of(list.begin(), list.end(), [&](const auto& news) { return news && news->Id == id; });
}

// Hides by transparency and also stops the group from taking presses. The window's groups are
// stretched over one another, so an invisible one would otherwise catch taps meant for the visible
// one.
void SetGroup(Engine::CanvasGroup* group, bool shown) {
    if (group) {
        group->setAlpha(shown ? 1.0F : 0.0F);
        group->setBlocksRaycasts(shown);
    }
}

// The length of a UTF-8 text in characters, and its first count characters.
std::size_t Characters(const std::string& text) {
    // Counts the bytes that start a character. Continuation bytes have the form 10xxxxxx, so
    // masking with 0xC0 gives 0x80 for them. The two bytes C3 A9 of "é" give C0 and 80, which
    // counts as one character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Cuts just before the start byte of the character after the last one wanted, so a character is
// not split. For "éa" and a count of 1, the "é" raises seen to 1, its second byte is skipped, and
// the "a" at index 2 ends the cut: two bytes are returned. A shorter text comes back whole.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

} // namespace

// The id used in reports. News with a CrossId are reported by it and their language: "42" and "en"
// give "42_en". Lists and the stored viewed ids use the plain Id instead.
std::string NewsReportId(const Models::NewsModel& news) {
    return news.CrossId.empty() ? news.Id : news.CrossId + "_" + news.Language;
}

// Null when there is no service manager, no news service, or a service of another kind; the cast
// passes a null pointer through. Callers have to check.
Transport::NewsService* MenuNewsService() {
    VT::NewsService* service =
        ServiceManager::Instance() ? ServiceManager::GetService<VT::NewsService>().Get() : nullptr;
    return dynamic_cast<Transport::NewsService*>(service);
}

// ---- card parts ----

void NewsItemViewBuilder::Add(NewsBaseComponent& part) {
    // The part gets a way back to its builder, which it returns from Build. Parts are drawn in the
    // order in which they were added.
    part.Builder = this;
    _componentList.emplace_back(&part);
}

void NewsItemViewBuilder::Draw(const Models::NewsModel& news) {
    for (const auto& part : _componentList) {
        // A part may have been destroyed since it was added; it is then left out and the others
        // are still drawn.
        if (NewsBaseComponent* live = part.Get()) {
            live->Build(news);
        }
    }
}

// The length is measured in characters, not bytes. Otherwise a title in an alphabet with two-byte
// letters would be cut at about half the intended length.
std::string NewsTitleComponent::CutTitle(const std::string& title) {
    if (Characters(title) < TITLE_TEXT_MAX_LENGTH) {
        return title;
    }
    return FirstCharacters(title, TITLE_TEXT_MAX_LENGTH) + "...";
}

NewsItemViewBuilder* NewsTitleComponent::Build(const Models::NewsModel& news) {
    if (Engine::Text* title = _titleText.Get()) {
        title->setText(CutTitle(news.Title));
    }
    return Builder;
}

NewsItemViewBuilder* NewsDescriptionComponent::Build(const Models::NewsModel& news) {
    if (Engine::Text* description = _descriptionText.Get()) {
        description->setText(news.Description);
    }
    return Builder;
}

NewsItemViewBuilder* NewsDateViewComponent::Build(const Models::NewsModel& news) {
    if (TimeSpanTextView* date = _dateView.Get()) {
        date->SetTime(news.PublicationDate, std::string());
    }
    return Builder;
}

NewsItemViewBuilder* NewsThemeComponent::Build(const Models::NewsModel& news) {
    Engine::Text* text = _themeText.Get();
    if (!text) {
        return Builder;
    }
    // Without the resources a default theme is used, so the card is still drawn.
    const DataContainers::NewsThemeData theme =
        _viewResources ? _viewResources->GetData(news.Theme) : DataContainers::NewsThemeData{};
    text->setText(Localization::GetText(theme.TextId));
    text->setColor(theme.Color);
    return Builder;
}

NewsItemViewBuilder* NewsLinkButtonComponent::Build(const Models::NewsModel& news) {
    Engine::GameObject* internal = _internalNewsButton.Get();
    Engine::GameObject* external = _externalNewsButton.Get();
    // Both marks are needed because the switch sets them as a pair, which keeps a recycled card
    // from showing the mark of its previous record.
    if (!internal || !external) {
        return Builder;
    }
    switch (news.Type) {
    case DataContainers::NewsType::Internal:
        internal->SetActive(true);
        external->SetActive(false);
        break;
    case DataContainers::NewsType::External:
        internal->SetActive(false);
        external->SetActive(true);
        break;
    // A banner offers nothing to open, so neither mark is shown.
    case DataContainers::NewsType::Banner:
        internal->SetActive(false);
        external->SetActive(false);
        break;
    }
    return Builder;
}

// ---- NewsItemModel ----

DateTime NewsItemModel::GetLastNewsPublicationTime() const {
    return Adapter().LastNewsPublicationDateTime();
}

void NewsItemModel::ChangeLastPublicationTime() {
    if (_model) {
        Adapter().SetLastPublicationDateTime(_model->PublicationDate);
    }
}

// A record with a PostId gets the address of that post's thumbnail, and its ImageURL is not used.
// The thumbnail host can be replaced by an environment variable; an unset or empty one leaves the
// default.
std::string NewsItemModel::PictureAddress(const Models::NewsModel& news) {
    if (news.PostId.empty()) {
        return news.ImageURL;
    }
    const char* host = std::getenv(ThumbnailHostSetting);
    return std::string("https://") + (host && *host ? host : DefaultThumbnailHost) + "/vi/" + news.PostId + "/0.jpg";
}

void NewsItemModel::GetImage(std::function<void(std::shared_ptr<Engine::Sprite>)> onLoaded) {
    // A recycled card never gets the picture of the record it showed before.
    StopCoroutine(_fetch);
    // Without a record the address is empty, and the request is still started, so the answer goes
    // through the same callback.
    _fetch = StartCoroutine(FetchNewsPicture(_model ? PictureAddress(*_model) : std::string(), std::move(onLoaded)));
}

// ---- NewsItemView ----

void NewsItemView::Awake() {
    if (Engine::Image* image = _image.Get(); image && image->rectTransform()) {
        // The size the picture was laid out with. DrawImage returns to it for each new sprite, so
        // it is read before the first fit can change it.
        const Engine::Rect rect = image->rectTransform()->rect();
        _originalSize = {rect.width, rect.height};
    }
}

void NewsItemView::Draw(const Models::NewsModel& news) {
    if (NewsItemViewBuilder* builder = _builder.Get()) {
        builder->Draw(news);
    }
}

void NewsItemView::SetNewPostView(bool value) {
    for (const auto& object : _newPostObjects) {
        if (Engine::GameObject* live = object.Get()) {
            live->SetActive(value);
        }
    }
}

// Sets the sprite and fits it to the picture's area. A null sprite clears the previous picture and
// leaves the size alone.
void NewsItemView::DrawImage(const std::shared_ptr<Engine::Sprite>& sprite) {
    Engine::Image* image = _image.Get();
    if (!image) {
        return;
    }
    image->setSprite(sprite);
    if (!sprite) {
        return;
    }
    if (Engine::RectTransform* rect = image->rectTransform()) {
        // The original size is restored first. A recycled card would otherwise fit each picture
        // into whatever size the one before it left.
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, _originalSize.x);
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, _originalSize.y);
    }
    Utils::UI::UIUtils::FitSprite(*image);
}

// Changes only the transparency. Whether the content takes presses is settled when the card is
// built.
void NewsItemView::ShowContent(bool value) {
    for (const auto& group : _canvasGroups) {
        if (Engine::CanvasGroup* live = group.Get()) {
            live->setAlpha(value ? 1.0F : 0.0F);
        }
    }
}

void NewsItemView::DrawLoading(bool value) {
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        spinner->gameObject().SetActive(value);
        spinner->Play(value);
    }
}

void NewsItemView::OpenNewsWindow(const std::shared_ptr<Models::NewsModel>& news) {
    // Without a reader window in the menu the press has no further effect here.
    if (NewsWindowPresenter* reader = NewsWindowPresenter::Instance()) {
        reader->Open(news);
    }
}

// ---- NewsItemPresenter ----

void NewsItemPresenter::Bind() {
    // Makes repeated calls harmless. A second subscription to the press would open the same record
    // twice.
    if (_model && _view) {
        return;
    }
    _model = gameObject().GetComponent<INewsItemModel>();
    _view = gameObject().GetComponent<INewsItemView>();
    if (_view) {
        _view->OnPressed() += {this, &NewsItemPresenter::Open};
    }
}

void NewsItemPresenter::OnDestroy() {
    if (_view) {
        _view->OnPressed() -= {this, &NewsItemPresenter::Open};
    }
}

// Returns a reference, so a card without a record needs a string that outlives the call: the
// static empty one.
const std::string& NewsItemPresenter::GetNewsId() const {
    static const std::string none;
    const auto* news = _model ? _model->GetData().get() : nullptr;
    return news ? news->Id : none;
}

// A card without a record gives a default date.
DateTime NewsItemPresenter::GetPublicationDate() const {
    const auto* news = _model ? _model->GetData().get() : nullptr;
    return news ? news->PublicationDate : DateTime{};
}

std::shared_ptr<Models::NewsModel> NewsItemPresenter::GetData() const {
    return _model ? _model->GetData() : nullptr;
}

// Called when a pooled row is given a new place in the list and once for a fixed page. Without a
// record only the index changes.
void NewsItemPresenter::Reload(InfinityNewsScrollView* /*list*/, int index,
                               const std::shared_ptr<Models::NewsModel>& news) {
    _index = index;
    if (news) {
        InitData(news);
    }
}

void NewsItemPresenter::InitData(const std::shared_ptr<Models::NewsModel>& news) {
    // A card made asleep has not woken to bind itself yet.
    Bind();
    if (!_model || !_view) {
        return;
    }
    // The record has to be stored first: GetImage below takes the picture's address from the
    // model, and Draw reads the record from it when the picture arrives.
    _model->SetData(news);
    _view->ShowContent(false);
    _view->DrawLoading(true);
    // Compared with the date stored at this moment, so cards bound after another card was opened
    // can be judged differently.
    _isNewPost = news->PublicationDate > _model->GetLastNewsPublicationTime();
    _view->SetNewPostView(_isNewPost);
    // The picture may arrive after the card is destroyed, so the callback tests a reference first.
    _model->GetImage([live = Engine::Ref<NewsItemPresenter>(this)](std::shared_ptr<Engine::Sprite> sprite) {
        if (NewsItemPresenter* card = live.Get()) {
            card->Draw(std::move(sprite));
        }
    });
}

// Ends the loading state. The sprite may be null: the texts are shown all the same, so a failed
// picture does not leave the card loading.
void NewsItemPresenter::Draw(std::shared_ptr<Engine::Sprite> sprite) {
    const auto& news = _model->GetData();
    _view->ShowContent(true);
    _view->DrawLoading(false);
    _view->DrawImage(sprite);
    if (news) {
        _view->Draw(*news);
    }
}

// Handles the press on a card: it stores the date, drops the mark of a new post and then acts by
// the type of the news. External news open their link through the community window, internal news
// open in the reader, and others open nothing.
NewsItemPresenterState NewsItemPresenter::Open() {
    const std::shared_ptr<Models::NewsModel> news = GetData();
    if (!news) {
        return NewsItemPresenterState::Closed;
    }
    // Whether or not it is later than the stored one: an older card moves the last seen date back.
    _model->ChangeLastPublicationTime();
    _isNewPost = false;
    _view->SetNewPostView(false);
    CommunityWindowPresenter* window = CommunityWindowPresenter::Instance();
    switch (news->Type) {
    case DataContainers::NewsType::External:
        if (window) {
            window->OpenUrlFromNews(news->LinkURL, NewsReportId(*news), news->PublicationDateStr, news->EndDateStr);
        }
        return NewsItemPresenterState::ExternalOpened;
    case DataContainers::NewsType::Internal:
        if (window) {
            // Reported as read before the reader opens. External news are reported inside
            // OpenUrlFromNews instead.
            window->ReadNewsPost(NewsReportId(*news), news->PublicationDateStr, news->EndDateStr);
        }
        _view->OpenNewsWindow(news);
        return NewsItemPresenterState::InternalOpened;
    default:
        return NewsItemPresenterState::Closed;
    }
}

// ---- InfinityNewsScrollView ----

bool InfinityNewsScrollView::Init() {
    // The base list is set up once; a failed attempt is tried again at the next call.
    if (!_initialized) {
        _initialized = RecycledListView::Init();
    }
    if (_initialized) {
        // Starts with no rows, so no card is bound before Setup has brought the data.
        SetRowCount(0);
    }
    return _initialized;
}

void InfinityNewsScrollView::Setup(NewsItems data) {
    // Read before the move below, which empties the argument.
    const int count = static_cast<int>(data.size());
    // The new data must be in place before the row count is set, because binding the rows reads
    // it.
    _data = std::move(data);
    if (!_initialized) {
        return;
    }
    // Rebinds every pooled card at once.
    SetRowCount(count);
}

void InfinityNewsScrollView::OnBindRow(Engine::GameObject& row, int index) {
    RecycledListView::OnBindRow(row, index);
    NewsItemPresenter* card = row.GetComponent<NewsItemPresenter>();
    if (!card || !_data) {
        return;
    }
    // The index is checked from both sides, since the pool may bind a row outside the data. Such a
    // card gets a null record and is not redrawn.
    const bool inData = index >= 0 && static_cast<std::size_t>(index) < _data->size();
    card->Reload(this, index, inData ? (*_data)[static_cast<std::size_t>(index)] : nullptr);
}

// Null before the first Setup. Otherwise it points to a member that is refilled on each call, so
// the result is valid only until the next one.
const std::vector<std::string>* InfinityNewsScrollView::GetVisibleNewsIds() {
    if (!_data) {
        return nullptr;
    }
    _visibleNewsIds.clear();
    for (const Row& row : rows()) {
        if (row.index >= 0 && static_cast<std::size_t>(row.index) < _data->size()) {
            if (const auto& news = (*_data)[static_cast<std::size_t>(row.index)]) {
                _visibleNewsIds.push_back(news->Id);
            }
        }
    }
    return &_visibleNewsIds;
}

// ---- CommunityWindowModel ----

void CommunityWindowModel::ReadViewedNewsData() {
    // The stored text replaces what is in memory, so ids gathered since the last save are dropped
    // by a new read.
    _viewedNewsIds.clear();
    const std::string stored = Engine::PlayerPrefs::GetString(VIEWED_NEWS_KEY);
    // Without this return the loop would split an empty text into one empty id.
    if (stored.empty()) {
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = stored.find(',', start);
        // For "a,b" the first round takes "a" and moves start to 2. The second finds no comma, so
        // the length is larger than the rest of the text and substr stops at its end, giving "b".
        _viewedNewsIds.push_back(stored.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
}

// Joins the ids with commas in the form ReadViewedNewsData splits, so an id must not contain a
// comma itself.
void CommunityWindowModel::SaveViewedNewsData() {
    std::string joined;
    for (std::size_t i = 0; i < _viewedNewsIds.size(); ++i) {
        joined += (i == 0 ? "" : ",") + _viewedNewsIds[i];
    }
    Engine::PlayerPrefs::SetString(VIEWED_NEWS_KEY, joined);
    // The list lives from one read to the next save. A save needs a read before it, or the stored
    // ids are replaced by an empty list.
    _viewedNewsIds.clear();
}

// Asks the backend for the news of the player's country and calls done when the answer is in,
// whether it succeeded or not. The caller then reads the result from GetNews.
void CommunityWindowModel::FetchNews(std::function<void()> done) {
    _isNewsGetted = false;
    // Numbers the request. If a second one starts before the first is answered, the first answer
    // finds another number in the model and is dropped without calling done.
    const std::uint64_t fetch = ++_fetch;
    Transport::NewsService* service = MenuNewsService();
    if (!service) {
        KLogger::LogError("[CommunityWindowModel] There is no news service: no news");
        _isNewsGetted = true;
        // Called even without a service, and before FetchNews returns, so the window can leave its
        // loading state.
        if (done) {
            done();
        }
        return;
    }
    service->GetNews(Country(), [self = Engine::Ref<CommunityWindowModel>(this), fetch,
                                 done = std::move(done)](bool success, const Transport::NewsService::NewsList& news) {
        CommunityWindowModel* model = self.Get();
        if (!model || fetch != model->_fetch) {
            return;
        }
        // A failed request keeps the news of an earlier one. A success without a list counts as no
        // news.
        if (success) {
            model->_currentNews = news ? *news : NewsItems{};
        }
        model->_isNewsGetted = true;
        if (done) {
            done();
        }
    });
}

// Moves the stored date to that of the first record, but only forward. Returns whether it changed;
// with no news or an equal or later stored date nothing is written.
bool CommunityWindowModel::UpdateLastPublicationDate() {
    if (!_currentNews || _currentNews->empty() || !_currentNews->front()) {
        return false;
    }
    const DateTime date = _currentNews->front()->PublicationDate;
    IPlayerClientDataAdapter& adapter = Adapter();
    if (!(date > adapter.LastNewsPublicationDateTime())) {
        return false;
    }
    adapter.SetLastPublicationDateTime(date);
    _lastPublicationDate = date;
    return true;
}

// Reports a record the first time it is seen, across openings, because the ids are kept in the
// preferences. Empty and known ids are ignored.
void CommunityWindowModel::OnNewsWatch(const std::string& newsId) {
    if (newsId.empty() || std::find(_viewedNewsIds.begin(), _viewedNewsIds.end(), newsId) != _viewedNewsIds.end()) {
        return;
    }
    if (_currentNews) {
        const auto found = std::find_if(_currentNews->begin(), _currentNews->end(),
                                        [&](const auto& news) { return news && news->Id == newsId; });
        if (found != _currentNews->end()) {
            _sendViewedNewsEvent.Invoke(NewsReportId(**found), (*found)->PublicationDateStr, (*found)->EndDateStr);
        }
    }
    // Remembered even when the current news do not hold the record; in that case no report was
    // sent.
    _viewedNewsIds.push_back(newsId);
}

// ---- CommunityWindowView ----

void CommunityWindowView::Awake() {
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    if (InfinityNewsScrollView* list = _infinityCommonNewsScrollView.Get()) {
        // The list is prepared here, before the presenter can hand it any news.
        list->Init();
    }
}

void CommunityWindowView::Open() {
    // This list covers one opening and keeps Update from announcing an id every frame. The model's
    // list of the same name lasts longer and decides what is reported.
    _viewedNewsIds.clear();
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
    _opened = true;
}

void CommunityWindowView::Close() {
    if (_animator) {
        _animator->HideWindow();
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    _opened = false;
}

// Looks each frame, while the window is open, for common news whose rows have come into view, and
// announces each id once per opening. Fixed pages are not part of this list.
void CommunityWindowView::Update() {
    InfinityNewsScrollView* list = _infinityCommonNewsScrollView.Get();
    if (!_opened || !list || list->DataIsNull()) {
        return;
    }
    const std::vector<std::string>* visible = list->GetVisibleNewsIds();
    if (!visible) {
        return;
    }
    // Copied: a watcher may rebind the list.
    const std::vector<std::string> ids = *visible;
    for (const std::string& id : ids) {
        if (std::find(_viewedNewsIds.begin(), _viewedNewsIds.end(), id) == _viewedNewsIds.end()) {
            // Noted before the event is raised, so a watcher that leads back here does not
            // announce the id again.
            _viewedNewsIds.push_back(id);
            _onWatchNews.Invoke(id);
        }
    }
}

void CommunityWindowView::CreateCommonNews(const NewsItems& news) {
    if (InfinityNewsScrollView* list = _infinityCommonNewsScrollView.Get()) {
        list->Setup(news);
    }
}

// Brings the carousel in line with the given news. Pages that already exist are kept as they are,
// missing ones are made from the template, and then the order is set. Pages of vanished news are
// removed separately by RemoveFixedNews.
void CommunityWindowView::CreateFixedNews(const NewsItems& news) {
    Engine::GameObject* holder = _fixedNewsHolder.Get();
    if (!holder || !_fixedNewsTemplate) {
        return;
    }
    // Finds the page of a record by its id. Destroyed cards in the list are passed over.
    auto cardOf = [this](const std::string& id) -> NewsItemPresenter* {
        for (const auto& card : _fixedNewsList) {
            if (card && card->GetNewsId() == id) {
                return card.Get();
            }
        }
        return nullptr;
    };
    for (const auto& item : news) {
        if (!item || cardOf(item->Id)) {
            continue;
        }
        Engine::GameObject& object = _fixedNewsTemplate(*holder);
        NewsItemPresenter* card = object.GetComponent<NewsItemPresenter>();
        if (!card) {
            continue;
        }
        // Filled before it joins the list, since cardOf recognises a card by the id of its record.
        card->Reload(nullptr, 0, item);
        _fixedNewsList.emplace_back(card);
    }
    // The pages follow the sorted order.
    for (std::size_t i = 0; i < news.size(); ++i) {
        // The index is the place in the sorted news, which places a page made just now among the
        // older ones.
        if (NewsItemPresenter* card = news[i] ? cardOf(news[i]->Id) : nullptr) {
            card->transform().SetSiblingIndex(static_cast<int>(i));
        }
    }
}

void CommunityWindowView::RemoveFixedNews(const std::string& newsId) {
    const auto found = std::find_if(_fixedNewsList.begin(), _fixedNewsList.end(),
                                    [&](const auto& card) { return card && card->GetNewsId() == newsId; });
    if (found == _fixedNewsList.end()) {
        return;
    }
    // Done before the erase, which drops the entry the iterator points to.
    Engine::Object::Destroy(&(*found)->gameObject());
    _fixedNewsList.erase(found);
}

void CommunityWindowView::InitFixedNewsController(int count) {
    if (FixedNewsController* controller = _fixedNewsController.Get()) {
        controller->Init(count);
    }
}

void CommunityWindowView::InitFixedNewsIndicatorController(int count) {
    if (FixedNewsIndicator* indicator = _fixedNewsIndicator.Get()) {
        indicator->ChangeItemsCount(count);
    }
}

// Clears the menu's news badges as a whole, not one per record.
void CommunityWindowView::RemoveNotifications() {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->RemoveAll(Shell::MenuNotificationKey::NEWS);
    }
}

// Moves the group and the spinner together, so the animation does not run behind a hidden group.
void CommunityWindowView::ShowLoading(bool value) {
    SetGroup(_loadingGroup.Get(), value);
    if (Shell::LoadingAnimation* loading = _loadingAnimation.Get()) {
        loading->Play(value);
    }
}

void CommunityWindowView::ShowNews(bool value) {
    SetGroup(_contentGroup.Get(), value);
}

void CommunityWindowView::ShowStub(bool value) {
    SetGroup(_emptyGroup.Get(), value);
}

// ---- CommunityWindowPresenter ----

void CommunityWindowPresenter::SetInstance(CommunityWindowPresenter* value) {
    *_instance = value;
    // Raised after the instance is stored, so a listener that asks for Instance() already gets the
    // new value, which is null when the window goes.
    _instanceObservation->Invoke(value);
}

void CommunityWindowPresenter::Awake() {
    SetInstance(this);
    // Registers the window under the shell's interface too, for callers that do not know this
    // class. OnDestroy withdraws both registrations.
    Shell::ICommunityWindow::Current(this);
    _view = gameObject().GetComponent<ICommunityWindowView>();
    _model = gameObject().GetComponent<ICommunityWindowModel>();
    // The same objects are kept as engine components beside their interfaces, because a plain
    // interface pointer cannot tell that its object was destroyed.
    _viewComponent = dynamic_cast<Engine::Component*>(_view);
    _modelComponent = dynamic_cast<Engine::Component*>(_model);
    if (_view) {
        _view->OnCancelButtonClicked().Subscribe({this, &CommunityWindowPresenter::Close});
        _view->OnWatchNews().Subscribe({this, &CommunityWindowPresenter::OnWatchNews});
    }
    if (_model) {
        _model->SendViewedNewsEvent().Subscribe({this, &CommunityWindowPresenter::SendWatchedNews});
    }
}

void CommunityWindowPresenter::OnDestroy() {
    // The view and the model may go first when the object is destroyed.
    if (ICommunityWindowView* view = View()) {
        view->OnCancelButtonClicked().Unsubscribe({this, &CommunityWindowPresenter::Close});
        view->OnWatchNews().Unsubscribe({this, &CommunityWindowPresenter::OnWatchNews});
    }
    if (ICommunityWindowModel* model = Model()) {
        model->SendViewedNewsEvent().Unsubscribe({this, &CommunityWindowPresenter::SendWatchedNews});
    }
    // Another window may have registered itself since; its registration is then left in place,
    // here and below.
    if (_instance->Get() == this) {
        SetInstance(nullptr);
    }
    if (Shell::ICommunityWindow::Current() == this) {
        Shell::ICommunityWindow::Current(nullptr);
    }
}

// Shows the window in its loading state at once and fills it when the news arrive. Earlier news
// and stub groups are hidden first, so an old result does not show through while the request runs.
void CommunityWindowPresenter::Open() {
    ICommunityWindowModel* model = Model();
    ICommunityWindowView* view = View();
    if (!model || !view) {
        KLogger::LogError("[CommunityWindowPresenter] The window has no view or model: it stays closed");
        return;
    }
    // Read before the view opens, because an open view starts announcing visible news and the
    // model needs the stored ids to tell which are already known.
    model->ReadViewedNewsData();
    view->ShowNews(false);
    view->ShowStub(false);
    view->ShowLoading(true);
    view->Open();
    const std::uint64_t opening = ++_opening;
    // The last step on purpose: without a service the callback runs inside this call, and showing
    // the loading state afterwards would cover the finished result.
    model->FetchNews([self = Engine::Ref<CommunityWindowPresenter>(this), opening] {
        if (CommunityWindowPresenter* presenter = self.Get()) {
            presenter->NewsFetched(opening);
        }
    });
}

// Takes the answer for one opening. When the window was opened again meanwhile, the number no
// longer matches and the answer is ignored.
void CommunityWindowPresenter::NewsFetched(std::uint64_t opening) {
    ICommunityWindowModel* model = Model();
    ICommunityWindowView* view = View();
    if (opening != _opening || !model || !view) {
        return;
    }
    static const NewsItems none;
    const NewsItems& current = model->GetNews() ? *model->GetNews() : none;
    // The order counts: vanished records go first, then new ones are added, then the lists are
    // sorted, and only then does the view get them.
    RemoveOldNews(current);
    InitNews(current);
    SortNews();
    view->ShowLoading(false);
    view->CreateCommonNews(_commonNewsList);
    view->CreateFixedNews(_fixedNewsList);
    // Both take the count after the pages were made, so the pager and the markers agree with the
    // carousel.
    view->InitFixedNewsController(static_cast<int>(_fixedNewsList.size()));
    view->InitFixedNewsIndicatorController(static_cast<int>(_fixedNewsList.size()));
}

void CommunityWindowPresenter::RemoveOldNews(const NewsItems& current) {
    // Runs from the end because erase shifts the entries after it. With three entries i takes 2, 1
    // and 0; testing before the decrement keeps the unsigned index from going below zero.
    for (std::size_t i = _commonNewsList.size(); i-- > 0;) {
        if (!_commonNewsList[i] || !HasId(current, _commonNewsList[i]->Id)) {
            _commonNewsList.erase(_commonNewsList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::size_t i = _fixedNewsList.size(); i-- > 0;) {
        if (!_fixedNewsList[i] || !HasId(current, _fixedNewsList[i]->Id)) {
            if (_fixedNewsList[i]) {
                if (ICommunityWindowView* view = View()) {
                    // Needs the record's id, so the page is removed before the record is erased
                    // from the list below.
                    view->RemoveFixedNews(_fixedNewsList[i]->Id);
                }
            }
            _fixedNewsList.erase(_fixedNewsList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Adds the records not yet present to the fixed or the common list by their category, then shows
// either the content or the stub. Null records are left out, which SortNews relies on.
CommunityWindowState CommunityWindowPresenter::InitNews(const NewsItems& current) {
    _allNews = current;
    for (const auto& news : current) {
        if (!news) {
            continue;
        }
        // The record already present stays, even when the backend changed it.
        NewsItems& list = news->Category == DataContainers::NewsCategory::Fixed ? _fixedNewsList : _commonNewsList;
        if (!HasId(list, news->Id)) {
            list.push_back(news);
        }
    }
    const bool hasNews = !_fixedNewsList.empty() || !_commonNewsList.empty();
    if (ICommunityWindowView* view = View()) {
        // Only switches one group on; Open has hidden both beforehand.
        hasNews ? view->ShowNews(true) : view->ShowStub(true);
    }
    return hasNews ? CommunityWindowState::HasNews : CommunityWindowState::NoNews;
}

// Newest first in both lists. The stable sort keeps records of the same date in their previous
// order, so they do not swap places between openings. The entries must not be null.
void CommunityWindowPresenter::SortNews() {
    auto newestFirst = [](const auto& a, const auto& b) { return a->PublicationDate > b->PublicationDate; };
    std::stable_sort(_commonNewsList.begin(), _commonNewsList.end(), newestFirst);
    std::stable_sort(_fixedNewsList.begin(), _fixedNewsList.end(), newestFirst);
}

// The full close: besides hiding the window it clears the badges, moves the last seen date forward
// and stores the viewed ids.
void CommunityWindowPresenter::Close() {
    if (ICommunityWindowView* view = View()) {
        view->Close();
        view->RemoveNotifications();
    }
    if (ICommunityWindowModel* model = Model()) {
        model->UpdateLastPublicationDate();
        model->SaveViewedNewsData();
    }
}

void CommunityWindowPresenter::HideWindow() {
    if (ICommunityWindowView* view = View()) {
        // Hides the window and nothing more; badges, date and stored ids are the business of
        // Close.
        view->Close();
    }
}

// The way for links outside the news, such as the social buttons. An empty address is neither
// reported nor opened.
void CommunityWindowPresenter::OpenUrl(const std::string& url) {
    if (url.empty()) {
        return;
    }
    OnOpenExternalLink.Invoke("follow", url, url);
    if (_openUrl) {
        _openUrl(url);
    }
}

void CommunityWindowPresenter::OpenUrlFromNews(const std::string& url, const std::string& newsId,
                                               const std::string& publicationDate, const std::string& endDate) {
    if (url.empty()) {
        return;
    }
    // Reported before the link is opened, and also when no opener is set.
    RiseOnReadNewsPost(url, newsId, publicationDate, endDate);
    if (_openUrl) {
        _openUrl(url);
    }
}

void CommunityWindowPresenter::RiseOnReadNewsPost(const std::string& url, const std::string& newsId,
                                                  const std::string& publicationDate, const std::string& endDate) {
    OnReadNewsPost.Invoke("follow", newsId, publicationDate, endDate, url);
}

void CommunityWindowPresenter::ReadNewsPost(const std::string& newsId, const std::string& publicationDate,
                                            const std::string& endDate) {
    // The last value is the link in a "follow" report; reading inside the game has none, so "-1"
    // takes its place.
    OnReadNewsPost.Invoke("read", newsId, publicationDate, endDate, "-1");
}

// Receives the model's event, which is raised once per unseen record, and passes it on as a
// "watch" report.
void CommunityWindowPresenter::SendWatchedNews(const std::string& newsId, const std::string& publicationDate,
                                               const std::string& endDate) {
    OnReadNewsPost.Invoke("watch", newsId, publicationDate, endDate, "-1");
}

// The step between the view, which announces what is visible, and the model, which decides whether
// it is new enough to report.
void CommunityWindowPresenter::OnWatchNews(const std::string& newsId) {
    if (ICommunityWindowModel* model = Model()) {
        model->OnNewsWatch(newsId);
    }
}

// ---- NewsNotificationHandler ----

void NewsNotificationHandler::Start() {
    StartCoroutine(Poll());
}

// Asks for the news again and again. The wait comes first, so the first request is sent one delay
// after the start. A missing service only skips a round, and the loop tries again after the next
// wait.
Engine::Task<> NewsNotificationHandler::Poll() {
    while (true) {
        co_await Engine::WaitForSeconds(_delay);
        if (Transport::NewsService* service = MenuNewsService()) {
            // The loop does not wait for the answer, which may arrive when the handler is already
            // destroyed.
            service->GetNews(Country(), [self = Engine::Ref<NewsNotificationHandler>(this)](
                                            bool success, const Transport::NewsService::NewsList& news) {
                if (NewsNotificationHandler* handler = self.Get()) {
                    handler->NewsReceived(success, news);
                }
            });
        }
    }
}

void NewsNotificationHandler::NewsReceived(bool success, const Transport::NewsService::NewsList& news) {
    Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance();
    // A failed request leaves the badges as they are, instead of clearing them for lack of an
    // answer.
    if (!success || !badges) {
        return;
    }
    // Cleared before counting anew, otherwise each poll would add its badges to those of the last
    // one.
    badges->RemoveAll(Shell::MenuNotificationKey::NEWS);
    if (!news) {
        return;
    }
    const DateTime lastSeen = Adapter().LastNewsPublicationDateTime();
    for (const auto& item : *news) {
        // One badge for each record later than the last seen date. With a stored date of the 10th,
        // records of the 9th, 11th and 12th give two.
        if (item && item->PublicationDate > lastSeen) {
            badges->Add(Shell::MenuNotificationKey::NEWS, Shell::MenuNotificationType::Express, {}, true);
        }
    }
}

// ---- SocialButton ----

void SocialButton::Awake() {
    // The base button wakes first, so the click event is ready before the listener is added.
    Button::Awake();
    onClick().AddListener({this, &SocialButton::OpenUrl});
}

// The addresses come from the balance data. Without that data, or for a value outside the list,
// the result is empty.
std::string SocialButton::Address(SocialUrl url) {
    const std::shared_ptr<DataContainers::SocialNetworksData> data = BalanceRegistryData::SocialNetworksData();
    if (!data) {
        return {};
    }
    switch (url) {
    case SocialUrl::VoidtideDiscord:
        return data->VoidtideDiscordUrl;
    case SocialUrl::VoidtideTwitter:
        return data->VoidtideTwitterUrl;
    case SocialUrl::VoidtideYouTube:
        return data->VoidtideYouTubeUrl;
    case SocialUrl::VoidtideInstagram:
        return data->VoidtideInstagramUrl;
    case SocialUrl::VoidtideFacebook:
        return data->VoidtideFacebookUrl;
    case SocialUrl::VoidtideReddit:
        return data->VoidtideRedditUrl;
    case SocialUrl::VoidtideVK:
        return data->VoidtideVkUrl;
    case SocialUrl::None:
        break;
    }
    return {};
}

// Prefers the community window, which also reports the visit. Without one the button opens the
// address itself, unless the address is empty.
void SocialButton::OpenUrl() {
    // The value can be set from outside, so it is tested against the range from the entry after
    // None up to the last network. A network added behind VoidtideVK needs this bound moved.
    const bool known = _url > SocialUrl::None && _url <= SocialUrl::VoidtideVK;
    if (!known) {
        KLogger::LogError("Unexpected " + (_url == SocialUrl::None ? std::string("NULL")
                                                                   : std::to_string(static_cast<std::int32_t>(_url))));
        return;
    }
    const std::string address = Address(_url);
    if (CommunityWindowPresenter* window = CommunityWindowPresenter::Instance()) {
        window->OpenUrl(address);
    } else if (_openUrl && !address.empty()) {
        _openUrl(address);
    }
}

// ---- assembly ----

namespace {

// The number of card objects the common list reuses, however many news there are.
constexpr int CommonNewsPool = 6;
// The width is shared by the carousel, its pages and the card pictures, so one page fills the
// carousel.
constexpr float PageWidth = 960.0F;
constexpr float PageHeight = 420.0F;
constexpr float CommonNewsRowSize = 320.0F;

Engine::Text& AddLabel(Engine::GameObject& parent, const char* name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

} // namespace

// Builds one card with its view, parts, model and presenter; the common list and the carousel both
// use it. The texts and marks sit under Content, which the view fades, while the picture and the
// spinner stay outside it.
Engine::GameObject& AddNewsCard(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    // The parts are in place before the card wakes and binds them.
    const bool active = object.activeSelf();
    // Kept asleep while components are added, and returned to its former state at the end.
    object.SetActive(false);
    auto* view = object.AddComponent<NewsItemView>();
    auto* builder = object.AddComponent<NewsItemViewBuilder>();
    view->_builder = builder;
    Engine::GameObject& picture = Engine::CreateUIChild(object, "Picture");
    Engine::RectOf(picture).setSizeDelta({PageWidth, PageHeight});
    view->_image = picture.AddComponent<Engine::Image>();
    // The picture lets presses through to the card, whose own button handles them. The marks below
    // do the same.
    view->_image->setRaycastTarget(false);
    Engine::GameObject& spinner = Engine::CreateUIChild(object, "Loading");
    auto* loading = spinner.AddComponent<Shell::LoadingAnimation>();
    loading->_loadingImage = &Engine::RectOf(spinner);
    view->_loadingAnimation = loading;
    // The texts and marks fade in together once the picture's answer came.
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(object, "Content"));
    auto* group = content.AddComponent<Engine::CanvasGroup>();
    // The content lies over the whole card, so it must not catch the press either.
    group->setBlocksRaycasts(false);
    view->_canvasGroups.emplace_back(group);
    auto* title = object.AddComponent<NewsTitleComponent>();
    title->_titleText = &AddLabel(content, "Title");
    builder->Add(*title);
    auto* description = object.AddComponent<NewsDescriptionComponent>();
    description->_descriptionText = &AddLabel(content, "Description");
    builder->Add(*description);
    auto* date = object.AddComponent<NewsDateViewComponent>();
    Engine::GameObject& dateObject = Engine::CreateUIChild(content, "Date");
    auto* dateView = dateObject.AddComponent<TimeSpanTextView>();
    dateView->_timeText = dateObject.AddComponent<Engine::Text>();
    date->_dateView = dateView;
    builder->Add(*date);
    auto* theme = object.AddComponent<NewsThemeComponent>();
    theme->_themeText = &AddLabel(content, "Theme");
    theme->_viewResources = Engine::Resources::Load<DataContainers::NewsViewResources>(NewsViewResourcesPath);
    builder->Add(*theme);
    // Only marks of what a press does: the card's own button takes the press.
    auto* links = object.AddComponent<NewsLinkButtonComponent>();
    const auto mark = [&content](const char* markName) {
        Engine::GameObject& button = Engine::CreateUIChild(content, markName);
        button.AddComponent<Engine::Image>()->setRaycastTarget(false);
        button.SetActive(false);
        return &button;
    };
    links->_internalNewsButton = mark("InternalButton");
    links->_externalNewsButton = mark("ExternalButton");
    builder->Add(*links);
    Engine::GameObject& marker = Engine::CreateUIChild(content, "New");
    marker.AddComponent<Engine::Image>()->setRaycastTarget(false);
    marker.SetActive(false);
    // The view switches the objects in this list by the publication date; the mark starts hidden
    // until a record is bound.
    view->_newPostObjects.emplace_back(&marker);
    object.AddComponent<NewsItemModel>();
    object.AddComponent<NewsItemPresenter>();
    // The press goes to the view, whose event the presenter listens to. The reference is tested
    // because the listener holds no claim on the view.
    object.AddComponent<Engine::Button>()->onClick().AddListener([target = Engine::Ref<NewsItemView>(view)] {
        if (NewsItemView* live = target.Get()) {
            live->Pressed();
        }
    });
    object.SetActive(active);
    return object;
}

// Builds a sideways scroll area the size of one page, whose content grows with the pages placed in
// it. Returns the parent for the pages and the controller that pages through them.
FixedNewsCarousel AddFixedNewsCarousel(Engine::GameObject& parent) {
    Engine::GameObject& carousel = Engine::CreateUIChild(parent, "FixedNews");
    Engine::RectOf(carousel).setSizeDelta({PageWidth, PageHeight});
    auto* pagesScroll = carousel.AddComponent<ScrollRectEx>();
    pagesScroll->setVertical(false);
    Engine::GameObject& pagesViewport = Engine::StretchOverParent(Engine::CreateUIChild(carousel, "Viewport"));
    pagesScroll->setViewport(&Engine::RectOf(pagesViewport));
    Engine::GameObject& fixed = Engine::CreateUIChild(pagesViewport, "Pages");
    Engine::RectTransform& pagesRect = Engine::RectOf(fixed);
    // The content is tied to the left edge at full height and has its pivot there, so it grows to
    // the right as pages are added.
    pagesRect.setAnchorMin({0, 0});
    pagesRect.setAnchorMax({0, 1});
    pagesRect.setPivot({0, 0.5F});
    pagesRect.setSizeDelta({0, 0});
    auto* row = fixed.AddComponent<Engine::HorizontalLayoutGroup>();
    // Pages keep the width they ask for. Together with the fitter below, three pages of 960 make a
    // content of 2880, before any spacing.
    row->setChildForceExpandWidth(false);
    fixed.AddComponent<Engine::ContentSizeFitter>()->setHorizontalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    pagesScroll->setContent(&pagesRect);
    auto* controller = carousel.AddComponent<FixedNewsController>();
    controller->_scrollRectEx = pagesScroll;
    return {fixed, *controller};
}

// An ordinary card with a fixed preferred width, which the carousel's row layout uses to size the
// page.
Engine::GameObject& AddFixedNewsPage(Engine::GameObject& pages) {
    Engine::GameObject& page = AddNewsCard(pages, "FixedNewsItem");
    page.AddComponent<Engine::LayoutElement>()->setPreferredWidth(PageWidth);
    return page;
}

// Makes the shared frame of a popup: a holder for the logic and an inner window for what is seen.
// The holder is returned inactive, so the caller can finish the components and then has to
// activate it.
NewsPopup AddNewsPopup(Engine::GameObject& menuCanvas, const char* name) {
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, name);
    holder.SetActive(false);
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    window.SetActive(false);
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = window.AddComponent<Engine::CanvasGroup>();
    return {holder, window};
}

namespace {

Engine::CanvasGroup& AddGroup(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& object = Engine::StretchOverParent(Engine::CreateUIChild(parent, name));
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    // Starts invisible and without taking presses; the presenter chooses the group to show when
    // the window opens.
    SetGroup(group, false);
    return *group;
}

} // namespace

// Assembles the whole window under the menu canvas and returns its presenter. openUrl is what
// finally opens a link, for the presenter and for each social button.
CommunityWindowPresenter& AddCommunityWindow(Engine::GameObject& menuCanvas,
                                             std::function<void(const std::string& url)> openUrl) {
    // Built whole before it wakes: the view prepares its list when it does.
    const NewsPopup popup = AddNewsPopup(menuCanvas, "CommunityWindow");
    Engine::GameObject& holder = popup.Holder;
    Engine::GameObject& window = popup.Window;
    auto* view = holder.AddComponent<CommunityWindowView>();
    view->_window = &window;

    Engine::CanvasGroup& content = AddGroup(window, "Content");
    view->_contentGroup = &content;
    // The pages scroll sideways under the carousel's viewport; the markers sit below them.
    const FixedNewsCarousel carousel = AddFixedNewsCarousel(content.gameObject());
    view->_fixedNewsHolder = &carousel.Pages;
    FixedNewsController* controller = &carousel.Controller;
    view->_fixedNewsController = controller;
    Engine::GameObject& markers = Engine::CreateUIChild(content.gameObject(), "FixedNewsMarkers");
    auto* indicator = markers.AddComponent<FixedNewsIndicator>();
    indicator->_fixedNewsController = controller;
    indicator->_markerHolder = &markers;
    // Makes one marker with its highlight switched off. Neither picture takes presses, so the row
    // of markers is for display only.
    indicator->_markerTemplate = [](Engine::GameObject& parent) -> Marker& {
        Engine::GameObject& object = Engine::CreateUIChild(parent, "Marker");
        object.AddComponent<Engine::Image>()->setRaycastTarget(false);
        auto* marker = object.AddComponent<Marker>();
        Engine::GameObject& highlight = Engine::CreateUIChild(object, "Highlight");
        marker->_highlightImage = highlight.AddComponent<Engine::Image>();
        marker->_highlightImage->setRaycastTarget(false);
        highlight.SetActive(false);
        return *marker;
    };
    view->_fixedNewsIndicator = indicator;
    // The view calls this for each fixed record that has no page yet.
    view->_fixedNewsTemplate = AddFixedNewsPage;
    Engine::GameObject& list = Engine::CreateUIChild(content.gameObject(), "CommonNews");
    auto* scroll = list.AddComponent<Engine::ScrollRect>();
    scroll->setHorizontal(false);
    Engine::GameObject& viewport = Engine::StretchOverParent(Engine::CreateUIChild(list, "Viewport"));
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& rows = Engine::CreateUIChild(viewport, "Content");
    scroll->setContent(&Engine::RectOf(rows));
    auto* common = list.AddComponent<InfinityNewsScrollView>();
    common->setPoolSize(CommonNewsPool);
    common->setRowSize(CommonNewsRowSize);
    // Called by the list to fill its pool. The cards are made without a record and get one when
    // the row is bound.
    common->setRowFactory(
        [](Engine::RectTransform& parent) -> Engine::GameObject& { return AddNewsCard(parent.gameObject(), "item"); });
    view->_infinityCommonNewsScrollView = common;

    Engine::CanvasGroup& loading = AddGroup(window, "Loading");
    view->_loadingGroup = &loading;
    // Built in a function called on the spot, so the spinner's helper variables stay out of the
    // rest of the assembly.
    view->_loadingAnimation = [&]() -> Shell::LoadingAnimation* {
        Engine::GameObject& spinner = Engine::CreateUIChild(loading.gameObject(), "Spinner");
        spinner.AddComponent<Engine::Image>()->setRaycastTarget(false);
        auto* animation = spinner.AddComponent<Shell::LoadingAnimation>();
        animation->_loadingImage = &Engine::RectOf(spinner);
        return animation;
    }();
    Engine::CanvasGroup& stub = AddGroup(window, "Stub");
    view->_emptyGroup = &stub;
    Engine::GameObject& noNews = Engine::CreateUIChild(stub.gameObject(), "NoNews");
    noNews.AddComponent<Engine::Text>();
    noNews.AddComponent<LocalizedText>("UI_COMMUNITY_TXT_NONEWS");

    Engine::GameObject& close = Engine::CreateUIChild(window, "CloseButton");
    close.AddComponent<Engine::Image>();
    close.AddComponent<Engine::Button>()->onClick().AddListener([target = Engine::Ref<CommunityWindowView>(view)] {
        // The view only raises its cancel event; the presenter answers with the full Close, which
        // also saves what was seen.
        if (CommunityWindowView* live = target.Get()) {
            live->CancelButtonClicked();
        }
    });

    // The game's social pages.
    Engine::GameObject& social = Engine::CreateUIChild(content.gameObject(), "SocialButtons");
    social.AddComponent<Engine::HorizontalLayoutGroup>();
    const std::pair<SocialUrl, const char*> networks[] = {
        {SocialUrl::VoidtideDiscord, "Discord"},
        {SocialUrl::VoidtideTwitter, "Twitter"},
        {SocialUrl::VoidtideYouTube, "YouTube"},
        {SocialUrl::VoidtideInstagram, "Instagram"},
        {SocialUrl::VoidtideFacebook, "Facebook"},
        {SocialUrl::VoidtideReddit, "Reddit"},
        {SocialUrl::VoidtideVK, "VK"},
    };
    // The pairs give each button its enum value and its object name; the address itself is looked
    // up at the press, so the balance data need not be loaded yet.
    for (const auto& [url, name] : networks) {
        Engine::GameObject& object = Engine::CreateUIChild(social, name);
        object.AddComponent<Engine::Image>();
        auto* button = object.AddComponent<SocialButton>();
        button->_url = url;
        // Copied for each button, which is why the original is moved into the presenter only after
        // this loop.
        button->_openUrl = openUrl;
    }

    holder.AddComponent<CommunityWindowModel>();
    auto* presenter = holder.AddComponent<CommunityWindowPresenter>();
    presenter->_openUrl = std::move(openUrl);
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    // The badge of the news button follows the backend for as long as the menu lives.
    holder.AddComponent<NewsNotificationHandler>();
    // Wakes the parts together: the presenter now finds the view and the model on the holder, and
    // the news polling starts. The inner window stays hidden until Open.
    holder.SetActive(true);
    return *presenter;
}

} // namespace VT::MainMenu
