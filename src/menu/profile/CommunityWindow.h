#pragma once

// The community window: the news of the player's country, the fixed ones as pages at the top and the common
// ones in a recycled list below, with the bookkeeping of what the player has seen (the profile's last news
// date, the watched ids in the preferences) and the reports the news analytics listen to. The badge of the
// hub's news button is kept by a poll of its own, whether the window is open or not.

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/RecycledListView.h"
#include "engine/ui/Selectable.h"
#include "menu/services/NewsService.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class TimeSpanTextView;
namespace Shell {
class IWindowAnimator;
class LoadingAnimation;
} // namespace Shell
} // namespace VT

namespace VT::DataContainers {
class NewsViewResources;
}

namespace VT::MainMenu {

using NewsItems = std::vector<std::shared_ptr<Models::NewsModel>>;

// The themes' captions and colours of the news screens.
inline constexpr const char* NewsViewResourcesPath = "DataContainers/Application/View/NewsViewResources";

// What every report of a news item names it by: one id for all language versions of the item where it has one.
std::string NewsReportId(const Models::NewsModel& news);

// The news service of the menu's registry, or null.
Transport::NewsService* MenuNewsService();

enum class NewsItemPresenterState : std::int32_t { InternalOpened = 0, ExternalOpened = 1, Closed = 2 };

class InfinityNewsScrollView;
class FixedNewsController;
class FixedNewsIndicator;

class NewsItemViewBuilder;

// A part of a news card that fills one of its widgets from the card's record; a card builds its parts in the
// order its builder lists them.
class NewsBaseComponent : public Engine::MonoBehaviour {
public:
    NewsItemViewBuilder* Builder = nullptr;
    virtual NewsItemViewBuilder* Build(const Models::NewsModel& news) = 0;
};

class NewsItemViewBuilder : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<NewsBaseComponent>> _componentList;

    void Add(NewsBaseComponent& part);
    void Draw(const Models::NewsModel& news);
};

// The title, cut to its first characters of the limit and "..." from the limit on.
class NewsTitleComponent : public NewsBaseComponent {
public:
    static constexpr std::size_t TITLE_TEXT_MAX_LENGTH = 28;

    Engine::Ref<Engine::Text> _titleText;
    NewsItemViewBuilder* Build(const Models::NewsModel& news) override;
    static std::string CutTitle(const std::string& title);
};

class NewsDescriptionComponent : public NewsBaseComponent {
public:
    Engine::Ref<Engine::Text> _descriptionText;
    NewsItemViewBuilder* Build(const Models::NewsModel& news) override;
};

// The time since the publication, kept current.
class NewsDateViewComponent : public NewsBaseComponent {
public:
    Engine::Ref<TimeSpanTextView> _dateView;
    NewsItemViewBuilder* Build(const Models::NewsModel& news) override;
};

// The theme's caption in the theme's colour.
class NewsThemeComponent : public NewsBaseComponent {
public:
    Engine::Ref<Engine::Text> _themeText;
    std::shared_ptr<const DataContainers::NewsViewResources> _viewResources;
    NewsItemViewBuilder* Build(const Models::NewsModel& news) override;
};

// Which of the two buttons the news type shows: a post to read, a page to open, or neither for a banner.
class NewsLinkButtonComponent : public NewsBaseComponent {
public:
    Engine::Ref<Engine::GameObject> _internalNewsButton;
    Engine::Ref<Engine::GameObject> _externalNewsButton;
    NewsItemViewBuilder* Build(const Models::NewsModel& news) override;
};

class INewsItemModel {
public:
    virtual ~INewsItemModel() = default;
    virtual const std::shared_ptr<Models::NewsModel>& GetData() const = 0;
    virtual DateTime GetLastNewsPublicationTime() const = 0;
    virtual void SetData(std::shared_ptr<Models::NewsModel> news) = 0;
    virtual void ChangeLastPublicationTime() = 0;
    // The card's picture, null when it could not be downloaded; a new call drops the one before.
    virtual void GetImage(std::function<void(std::shared_ptr<Engine::Sprite>)> onLoaded) = 0;
};

class NewsItemModel : public Engine::MonoBehaviour, public INewsItemModel {
public:
    // Where a video post's picture comes from: the video site's thumbnail service.
    static constexpr const char* ThumbnailHostSetting = "VT_VIDEO_THUMBNAIL_HOST";
    static constexpr const char* DefaultThumbnailHost = "localhost";

    const std::shared_ptr<Models::NewsModel>& GetData() const override { return _model; }
    DateTime GetLastNewsPublicationTime() const override;
    void SetData(std::shared_ptr<Models::NewsModel> news) override { _model = std::move(news); }
    // Writes the card's date as the last seen, whether or not it is later than the stored one.
    void ChangeLastPublicationTime() override;
    void GetImage(std::function<void(std::shared_ptr<Engine::Sprite>)> onLoaded) override;
    // A video post's thumbnail, else the record's picture address.
    static std::string PictureAddress(const Models::NewsModel& news);

private:
    std::shared_ptr<Models::NewsModel> _model;
    Engine::TaskHandle _fetch;
};

class INewsItemView {
public:
    using PressedEvent = Engine::Event<NewsItemPresenterState()>;

    virtual ~INewsItemView() = default;
    virtual PressedEvent& OnPressed() = 0;
    virtual void Draw(const Models::NewsModel& news) = 0;
    virtual void Pressed() = 0;
    virtual void SetNewPostView(bool value) = 0;
    virtual void DrawImage(const std::shared_ptr<Engine::Sprite>& sprite) = 0;
    virtual void ShowContent(bool value) = 0;
    virtual void DrawLoading(bool value) = 0;
    virtual void OpenNewsWindow(const std::shared_ptr<Models::NewsModel>& news) = 0;
};

class NewsItemView : public Engine::MonoBehaviour, public INewsItemView {
public:
    Engine::Ref<Engine::Image> _image;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnimation;
    Engine::Ref<NewsItemViewBuilder> _builder;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _canvasGroups;
    std::vector<Engine::Ref<Engine::GameObject>> _newPostObjects;

    PressedEvent& OnPressed() override { return _onPressed; }
    void Draw(const Models::NewsModel& news) override;
    // The card's button: the press's result is the presenter's business.
    void Pressed() override { _onPressed.Invoke(); }
    void SetNewPostView(bool value) override;
    // A picture fills the picture's first rectangle, keeping its aspect; none leaves the picture empty.
    void DrawImage(const std::shared_ptr<Engine::Sprite>& sprite) override;
    void ShowContent(bool value) override;
    void DrawLoading(bool value) override;
    void OpenNewsWindow(const std::shared_ptr<Models::NewsModel>& news) override;

protected:
    void Awake() override;

private:
    Engine::Vector2 _originalSize;
    PressedEvent _onPressed;
};

// One news card: binds its model and view to a record, and what a press does by the news type.
class NewsItemPresenter : public Engine::MonoBehaviour {
public:
    // With a record, binds the card to it; the index is kept either way.
    void Reload(InfinityNewsScrollView* list, int index, const std::shared_ptr<Models::NewsModel>& news);
    NewsItemPresenterState Open();

    const std::string& GetNewsId() const;
    DateTime GetPublicationDate() const;
    bool IsNewPost() const { return _isNewPost; }
    int Index() const { return _index; }
    std::shared_ptr<Models::NewsModel> GetData() const;

protected:
    void Awake() override { Bind(); }
    void OnDestroy() override;

private:
    void Bind();
    void InitData(const std::shared_ptr<Models::NewsModel>& news);
    void Draw(std::shared_ptr<Engine::Sprite> sprite);

    INewsItemModel* _model = nullptr;
    INewsItemView* _view = nullptr;
    int _index = -1;
    bool _isNewPost = false;
};

// The common news over a fixed pool of cards; the cards that exist at the moment are the watched ones.
class InfinityNewsScrollView : public Engine::RecycledListView {
public:
    bool Init();
    void Setup(NewsItems data);
    // Null before the first Setup.
    const std::vector<std::string>* GetVisibleNewsIds();
    bool DataIsNull() const { return !_data; }

protected:
    void OnBindRow(Engine::GameObject& row, int index) override;

private:
    std::optional<NewsItems> _data;
    std::vector<std::string> _visibleNewsIds;
    bool _initialized = false;
};

class ICommunityWindowModel {
public:
    using ViewedNewsEvent =
        Engine::Event<void(const std::string& newsId, const std::string& publicationDate, const std::string& endDate)>;

    virtual ~ICommunityWindowModel() = default;
    virtual ViewedNewsEvent& SendViewedNewsEvent() = 0;
    virtual void ReadViewedNewsData() = 0;
    virtual void SaveViewedNewsData() = 0;
    // The last successful fetch, or null before one.
    virtual const NewsItems* GetNews() const = 0;
    // Asks for the news; done comes once, on success or failure.
    virtual void FetchNews(std::function<void()> done) = 0;
    virtual bool UpdateLastPublicationDate() = 0;
    virtual void OnNewsWatch(const std::string& newsId) = 0;
};

class CommunityWindowModel : public Engine::MonoBehaviour, public ICommunityWindowModel {
public:
    static constexpr const char* VIEWED_NEWS_KEY = "COMMUNITY_WINDOW_VIEWED_NEWS";

    ViewedNewsEvent& SendViewedNewsEvent() override { return _sendViewedNewsEvent; }
    void ReadViewedNewsData() override;
    void SaveViewedNewsData() override;
    const NewsItems* GetNews() const override { return _currentNews ? &*_currentNews : nullptr; }
    void FetchNews(std::function<void()> done) override;
    bool UpdateLastPublicationDate() override;
    void OnNewsWatch(const std::string& newsId) override;

    bool IsNewsGetted() const { return _isNewsGetted; }
    const std::vector<std::string>& ViewedNewsIds() const { return _viewedNewsIds; }
    const DateTime& LastPublicationDate() const { return _lastPublicationDate; }

private:
    std::optional<NewsItems> _currentNews;
    bool _isNewsGetted = false;
    std::vector<std::string> _viewedNewsIds;
    DateTime _lastPublicationDate;
    ViewedNewsEvent _sendViewedNewsEvent;
    // A later fetch outdates the answer of an earlier one.
    std::uint64_t _fetch = 0;
};

class ICommunityWindowView {
public:
    virtual ~ICommunityWindowView() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void CreateCommonNews(const NewsItems& news) = 0;
    virtual void CreateFixedNews(const NewsItems& news) = 0;
    virtual Engine::Event<void()>& OnCancelButtonClicked() = 0;
    virtual Engine::Event<void(const std::string& newsId)>& OnWatchNews() = 0;
    virtual void InitFixedNewsController(int count) = 0;
    virtual void InitFixedNewsIndicatorController(int count) = 0;
    virtual void RemoveNotifications() = 0;
    virtual void ShowLoading(bool value) = 0;
    virtual void ShowNews(bool value) = 0;
    virtual void ShowStub(bool value) = 0;
    virtual void RemoveFixedNews(const std::string& newsId) = 0;
};

class CommunityWindowView : public Engine::MonoBehaviour, public ICommunityWindowView {
public:
    using CardFactory = std::function<Engine::GameObject&(Engine::GameObject& holder)>;

    // What the animator shows: active while the window is open.
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::GameObject> _fixedNewsHolder;
    CardFactory _fixedNewsTemplate;
    Engine::Ref<InfinityNewsScrollView> _infinityCommonNewsScrollView;
    Engine::Ref<FixedNewsController> _fixedNewsController;
    Engine::Ref<FixedNewsIndicator> _fixedNewsIndicator;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnimation;
    Engine::Ref<Engine::CanvasGroup> _loadingGroup;
    Engine::Ref<Engine::CanvasGroup> _contentGroup;
    Engine::Ref<Engine::CanvasGroup> _emptyGroup;

    void Open() override;
    void Close() override;
    void CreateCommonNews(const NewsItems& news) override;
    void CreateFixedNews(const NewsItems& news) override;
    Engine::Event<void()>& OnCancelButtonClicked() override { return _onCancelButtonClicked; }
    Engine::Event<void(const std::string& newsId)>& OnWatchNews() override { return _onWatchNews; }
    void InitFixedNewsController(int count) override;
    void InitFixedNewsIndicatorController(int count) override;
    void RemoveNotifications() override;
    void ShowLoading(bool value) override;
    void ShowNews(bool value) override;
    void ShowStub(bool value) override;
    void RemoveFixedNews(const std::string& newsId) override;
    void CancelButtonClicked() { _onCancelButtonClicked.Invoke(); }

    bool Opened() const { return _opened; }
    const std::vector<Engine::Ref<NewsItemPresenter>>& FixedNews() const { return _fixedNewsList; }

protected:
    void Awake() override;
    void Update() override;

private:
    Shell::IWindowAnimator* _animator = nullptr;
    bool _opened = false;
    std::vector<Engine::Ref<NewsItemPresenter>> _fixedNewsList;
    std::vector<std::string> _viewedNewsIds;
    Engine::Event<void()> _onCancelButtonClicked;
    Engine::Event<void(const std::string& newsId)> _onWatchNews;
};

enum class CommunityWindowState : std::int32_t { HasNews = 0, NoNews = 1 };

// The game's page on a social network, by the address field of the social networks record it reads.
enum class SocialUrl : std::int32_t {
    None = 0,
    VoidtideDiscord = 1,
    VoidtideTwitter = 2,
    VoidtideYouTube = 3,
    VoidtideInstagram = 4,
    VoidtideFacebook = 5,
    VoidtideReddit = 6,
    VoidtideVK = 7
};

// A button that opens one of the game's social pages through the community window, which reports the follow;
// without the window, through the opener it was given.
class SocialButton : public Engine::Button {
public:
    SocialUrl _url = SocialUrl::None;
    std::function<void(const std::string& url)> _openUrl;

    void OpenUrl();
    // The record's address for the value; empty for None and for values outside the list.
    static std::string Address(SocialUrl url);

protected:
    void Awake() override;
};

// Opens the window with a fresh fetch merged into what earlier openings built, and raises the reads, watches
// and follows of the news. The view and the model are components of its own object, added before it.
class CommunityWindowPresenter : public Engine::MonoBehaviour,
                                 public Shell::IRegisteringWindow,
                                 public Shell::ICommunityWindow {
public:
    using ReadNewsPostEvent =
        Engine::Event<void(const std::string& action, const std::string& newsId, const std::string& publicationDate,
                           const std::string& endDate, const std::string& value)>;
    using ExternalLinkEvent =
        Engine::Event<void(const std::string& action, const std::string& newsId, const std::string& value)>;

    static CommunityWindowPresenter* Instance() { return _instance->Get(); }
    // Raised with each new instance (null when it goes), so that a listener follows the window across the
    // menu's rebuilds.
    static Engine::Event<void(CommunityWindowPresenter*)>& InstanceObservation() { return *_instanceObservation; }

    // How an address reaches the platform; set by the assembly.
    std::function<void(const std::string& url)> _openUrl;

    ReadNewsPostEvent OnReadNewsPost;
    ExternalLinkEvent OnOpenExternalLink;

    void Open() override;
    void Close();
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void OpenUrl(const std::string& url);
    void OpenUrlFromNews(const std::string& url, const std::string& newsId, const std::string& publicationDate,
                         const std::string& endDate);
    void RiseOnReadNewsPost(const std::string& url, const std::string& newsId, const std::string& publicationDate,
                            const std::string& endDate);
    void ReadNewsPost(const std::string& newsId, const std::string& publicationDate, const std::string& endDate);
    void SendWatchedNews(const std::string& newsId, const std::string& publicationDate, const std::string& endDate);
    void OnWatchNews(const std::string& newsId);

    const NewsItems& GetNews() const { return _allNews; }
    const NewsItems& GetCommonNews() const { return _commonNewsList; }
    const NewsItems& GetFixedNews() const { return _fixedNewsList; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void NewsFetched(std::uint64_t opening);
    void RemoveOldNews(const NewsItems& current);
    CommunityWindowState InitNews(const NewsItems& current);
    void SortNews();
    ICommunityWindowView* View() const { return _viewComponent.Get() ? _view : nullptr; }
    ICommunityWindowModel* Model() const { return _modelComponent.Get() ? _model : nullptr; }

    static void SetInstance(CommunityWindowPresenter* value);

    static inline Engine::PerWorld<Engine::Ref<CommunityWindowPresenter>> _instance;
    static inline Engine::PerWorld<Engine::Event<void(CommunityWindowPresenter*)>> _instanceObservation;

    ICommunityWindowView* _view = nullptr;
    ICommunityWindowModel* _model = nullptr;
    Engine::Ref<Engine::Component> _viewComponent;
    Engine::Ref<Engine::Component> _modelComponent;
    NewsItems _allNews;
    NewsItems _commonNewsList;
    NewsItems _fixedNewsList;
    std::uint64_t _opening = 0;
};

// Keeps the hub's news badge at the number of news newer than the last seen, asking every _delay seconds.
class NewsNotificationHandler : public Engine::MonoBehaviour {
public:
    float _delay = 60.0F;

protected:
    void Start() override;

private:
    Engine::Task<> Poll();
    void NewsReceived(bool success, const Transport::NewsService::NewsList& news);
};

// A news card: its title, description, "new" marker and the press area over it, bound by its Reload.
Engine::GameObject& AddNewsCard(Engine::GameObject& parent, const char* name);

// The carousel of fixed news on the parent: the sideways scroll over the row of pages, and the controller that
// pages it.
struct FixedNewsCarousel {
    Engine::GameObject& Pages;
    FixedNewsController& Controller;
};
FixedNewsCarousel AddFixedNewsCarousel(Engine::GameObject& parent);
// A news pop-up under the menu's canvas: its holder, asleep until built whole and woken by the caller, with the
// pop-up animator over its hidden window.
struct NewsPopup {
    Engine::GameObject& Holder;
    Engine::GameObject& Window;
};
NewsPopup AddNewsPopup(Engine::GameObject& menuCanvas, const char* name);
// One page of the carousel's row: a news card as wide as the carousel.
Engine::GameObject& AddFixedNewsPage(Engine::GameObject& pages);

// The window, hidden until the hub's news button opens it, with the badge poll, under the menu's canvas.
CommunityWindowPresenter& AddCommunityWindow(Engine::GameObject& menuCanvas,
                                             std::function<void(const std::string& url)> openUrl);

} // namespace VT::MainMenu
