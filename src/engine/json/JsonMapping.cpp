/*
 * Turns objects of registered types into JSON text or a DOM and fills them again from JSON, with a
 * JsonMapper made for the call. The functions of the Json namespace create the mapper, and Guarded
 * turns what it throws into an error result. Write and Read ask the type's plan for a converter
 * first, and otherwise branch on the type's category and recurse. Converters come back into the
 * same mapper through their contexts, so the error path and the depth count run on. Member
 * contracts are cached for the whole process under a lock, converter plans per thread; asset marks
 * feed the contracts, so marking clears that cache.
 */
#include "engine/json/Json.h"
#include "engine/json/JsonConverter.h"
#include "engine/json/MathConverters.h"
#include "engine/json/detail/JsonText.h"
#include "engine/log/Log.h"
#include "engine/text/Ascii.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {

namespace {

// Thrown inside a read or write, caught at the API boundary and turned into a JsonError.
struct JsonFailure {
    // The struct does not derive from std::exception, so Guarded needs a catch of its own for it,
    // and a converter that catches std::exception does not swallow it. JsonMapper::Fail adds the
    // path to the text before throwing.
    std::string Message;
};

// ---- asset marks and member contracts ----

struct MarkRegistry {
    // May be taken while ContractCache::Mutex is held, because ContractOf builds under its own
    // lock and asks IsAssetSerialized. Code that holds this one must therefore not go on to take
    // the cache's.
    std::mutex Mutex;
    // Keyed by the type that declares the members, not by the types that inherit them.
    // VT_ASSET_SERIALIZED(Card, _icon, _curve) leaves the entry Card with the names _curve and
    // _icon. The transparent std::less lets lookups go by other string types.
    std::map<const TypeInfo*, std::set<std::string, std::less<>>> Marks;
};

// Made on first use and not deleted: VT_ASSET_SERIALIZED fills it from the static initialisers of
// other .cpp files, whose order is not fixed, and it must still stand while statics are being
// destroyed.
MarkRegistry& Marks() {
    static auto* registry = new MarkRegistry();
    return *registry;
}

// One member as the mapping sees it. Written and Read are decided apart, so a member can be
// written and yet refuse input; ReadMembers then treats its name like one the type lacks.
struct MemberContract {
    const MemberInfo* Member = nullptr;
    std::string Name;
    bool Written = false;
    bool Read = false;
};

// Member names as the reader matches them: ASCII letters in either case are the same.
struct IgnoringCaseHash {
    std::size_t operator()(std::string_view text) const noexcept {
        std::size_t hash = 14695981039346656037ULL;
        for (char c : text) {
            // Must fold whatever EqualsIgnoreCase takes as equal: two names that compare equal but
            // hash apart would miss each other in the index. "Name" and "NAME" both hash as
            // "name".
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
        return hash;
    }
};
struct IgnoringCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept { return EqualsIgnoreCase(a, b); }
};

// The members of one type in one form, with the lookup tables over them. The tables hold views of
// names and pointers to elements of Members, so after Index the vector must not change and the
// object must not be copied or moved. BuildContract makes it in place and hands it out as a
// shared_ptr to const.
struct TypeContract {
    std::vector<MemberContract> Members;
    // Two written members share a name (the later one's value goes in the earlier one's place).
    bool RepeatsAName = false;
    // A written member is named "$type" (it takes the place of the class name of the asset form).
    bool WritesTypeMember = false;

    // Exact name, then an earlier name, then both ignoring case: as the member rules read. Of several
    // members that match alike, the first declared.
    const MemberContract* Find(std::string_view name) const {
        // Both exact passes come before the ones that ignore case. With members "id" and "ID", the
        // name "ID" finds the second, while "Id" finds whichever was declared first.
        for (const auto* index : {&_byName, &_byFormerName}) {
            if (auto found = index->find(name); found != index->end()) {
                return found->second;
            }
        }
        for (const auto* index : {&_byNameIgnoringCase, &_byFormerNameIgnoringCase}) {
            if (auto found = index->find(name); found != index->end()) {
                return found->second;
            }
        }
        return nullptr;
    }

    // Once Members is complete (the index points into it).
    void Index() {
        std::unordered_map<std::string_view, int> written;
        for (const MemberContract& member : Members) {
            // try_emplace leaves an entry that is already there alone; that is what makes the
            // first declared member win. Assigning through operator[] would hand the name to the
            // last one.
            _byName.try_emplace(member.Name, &member);
            _byNameIgnoringCase.try_emplace(member.Name, &member);
            for (const std::string& former : member.Member->FormerNames()) {
                _byFormerName.try_emplace(former, &member);
                _byFormerNameIgnoringCase.try_emplace(former, &member);
            }
            // Members that are only read cannot repeat a name in the output, so they do not send
            // the type through the slower DOM route of WriteObject.
            if (member.Written) {
                RepeatsAName = RepeatsAName || ++written[member.Name] > 1;
                WritesTypeMember = WritesTypeMember || member.Name == "$type";
            }
        }
    }

private:
    std::unordered_map<std::string_view, const MemberContract*> _byName;
    std::unordered_map<std::string_view, const MemberContract*> _byFormerName;
    std::unordered_map<std::string_view, const MemberContract*, IgnoringCaseHash, IgnoringCaseEqual>
        _byNameIgnoringCase;
    std::unordered_map<std::string_view, const MemberContract*, IgnoringCaseHash, IgnoringCaseEqual>
        _byFormerNameIgnoringCase;
};

struct ContractCache {
    // Held while a contract is built, so threads that need the same contract wait for one build
    // instead of making their own.
    std::mutex Mutex;
    // Shared: a contract stays valid for the read that holds it when the cache is cleared.
    std::map<std::pair<const TypeInfo*, bool>, std::shared_ptr<const TypeContract>> Contracts;
};

// Kept for the life of the process for the same reason as the marks: MarkAssetSerialized clears it
// during static initialisation, perhaps before anything has read or written JSON.
ContractCache& Contracts() {
    static auto* cache = new ContractCache();
    return *cache;
}

// The first filter of a contract, ahead of visibility and marks: what it refuses cannot be brought
// in by JsonProperty or an asset mark.
bool IsDataMember(const MemberInfo& member) {
    if (member.IsStatic()) {
        return false;
    }
    const TypeInfo& type = member.Type();
    switch (type.Category()) {
    case TypeCategory::Delegate:
    case TypeCategory::HandlerList:
        return false;
    case TypeCategory::Pointer:
        // A non-owning pointer refers to an object that lives elsewhere. Writing it would copy
        // that object into the text, and a read could not give the new object an owner.
        return type.Pointer()->IsOwning();
    default:
        return true;
    }
}

// Goes through AllMembers in its order, which becomes the order of the output and decides which of
// several members with one name is found first. Runs under the lock of the contract cache, so it
// must not call ContractOf.
std::shared_ptr<const TypeContract> BuildContract(const TypeInfo& type, bool assetForm) {
    auto built = std::make_shared<TypeContract>();
    TypeContract& contract = *built;
    for (const MemberInfo* member : type.AllMembers()) {
        if (!IsDataMember(*member)) {
            continue;
        }
        const bool marked = assetForm && Json::IsAssetSerialized(*member);
        // A mark beats JsonIgnore, but JsonProperty does not: a private member with both is left
        // out unless it is marked and the form is the asset form.
        const bool included = marked || (!member->IsJsonIgnored() && (member->IsPublic() || member->HasJsonProperty()));
        if (!included) {
            continue;
        }
        MemberContract entry;
        entry.Member = member;
        entry.Name = member->SerializedName();
        entry.Written = member->CanRead();
        // An explicit choice opens members that are read-only or whose setter is not public. A
        // public property with a private setter is written but not read; give it JsonProperty and
        // it is read too. CanWrite stays necessary in both cases.
        const bool explicitly = member->HasJsonProperty() || marked;
        entry.Read = member->CanWrite() && (!member->IsReadOnly() || explicitly) &&
                     (member->SetterVisibility() == Visibility::Public || explicitly);
        contract.Members.push_back(std::move(entry));
    }
    // Only now, when Members has reached its final size: an earlier index would point into storage
    // that push_back may have moved.
    contract.Index();
    return built;
}

std::shared_ptr<const TypeContract> ContractOf(const TypeInfo& type, bool assetForm) {
    ContractCache& cache = Contracts();
    std::lock_guard lock(cache.Mutex);
    // The form is part of the key, because marks count only in the asset form: one type can have
    // two contracts with different members.
    auto key = std::make_pair(&type, assetForm);
    auto found = cache.Contracts.find(key);
    if (found == cache.Contracts.end()) {
        found = cache.Contracts.emplace(key, BuildContract(type, assetForm)).first;
    }
    return found->second;
}

// ---- the built-in converters of engine value types ----

class JsonValueConverter final : public JsonConverter {
public:
    // Compares addresses: a type is identified here by its one TypeInfo object, as in the plan
    // table and the caches.
    bool CanConvert(const TypeInfo& type) const override { return &type == &TypeOf<JsonValue>(); }
    JsonNode Write(const void* value, const TypeInfo&, JsonWriteContext&) const override {
        return static_cast<const JsonValue*>(value)->Node();
    }
    void Read(const JsonNode& node, void* value, const TypeInfo&, JsonReadContext&) const override {
        *static_cast<JsonValue*>(value) = JsonValue(node);
    }
};

// Consulted after the converters of the settings, so a caller can replace how one of these types
// looks. Their CanCreate is not asked (see PlanOf).
const std::vector<std::shared_ptr<const JsonConverter>>& BuiltInConverters() {
    static const auto* converters = new std::vector<std::shared_ptr<const JsonConverter>>{
        std::make_shared<OurVectorConverter>(),      std::make_shared<OurQuaternionConverter>(),
        std::make_shared<OurColorConverter>(),       std::make_shared<VectorIntConverter>(),
        std::make_shared<AnimationCurveConverter>(), std::make_shared<JsonValueConverter>(),
    };
    return *converters;
}

// The phrases carry their article because they end messages such as "expected a boolean, got a
// string".
std::string KindOf(const JsonNode& node) {
    switch (node.type()) {
    case JsonNode::value_t::null:
        return "null";
    case JsonNode::value_t::boolean:
        return "a boolean";
    case JsonNode::value_t::number_integer:
    case JsonNode::value_t::number_unsigned:
    case JsonNode::value_t::number_float:
        return "a number";
    case JsonNode::value_t::string:
        return "a string";
    case JsonNode::value_t::array:
        return "an array";
    case JsonNode::value_t::object:
        return "an object";
    default:
        return "an unknown value";
    }
}

// Takes the text only if all of it is the number: "12" gives 12, while "12a", " 12", "+12" and
// "1e3" give nothing. from_chars also refuses a minus sign for unsigned types and reports values
// that do not fit I.
template <class I> std::optional<I> ParseIntegerText(std::string_view text) {
    I value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Limits of an integer primitive or enumeration width.
struct IntegerRange {
    bool Signed;
    std::size_t Size;
    std::int64_t Min() const {
        // A signed size of 1 gives -(1 << 7) = -128, with 127 as its maximum; an unsigned size of
        // 2 gives 0 to 65535. Eight bytes are handled apart, since the shift and negation would
        // overflow there.
        return Signed ? (Size >= 8 ? std::numeric_limits<std::int64_t>::min() : -(std::int64_t{1} << (Size * 8 - 1)))
                      : 0;
    }
    std::uint64_t Max() const {
        // For an unsigned width of 8 the formula below would shift by 64 bits, which is undefined
        // for a 64-bit value.
        if (Size >= 8) {
            return Signed ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                          : std::numeric_limits<std::uint64_t>::max();
        }
        return Signed ? (std::uint64_t{1} << (Size * 8 - 1)) - 1 : (std::uint64_t{1} << (Size * 8)) - 1;
    }
};

// Called by ReadPrimitive after booleans, characters and floating-point kinds are dealt with, so
// the default stands for UInt64.
IntegerRange RangeOf(PrimitiveKind kind) {
    switch (kind) {
    case PrimitiveKind::Int8:
        return {true, 1};
    case PrimitiveKind::UInt8:
        return {false, 1};
    case PrimitiveKind::Int16:
        return {true, 2};
    case PrimitiveKind::UInt16:
        return {false, 2};
    case PrimitiveKind::Int32:
        return {true, 4};
    case PrimitiveKind::UInt32:
        return {false, 4};
    case PrimitiveKind::Int64:
        return {true, 8};
    default:
        return {false, 8};
    }
}

// The memory at `at` must hold a T of exactly this type. T is deduced from the argument, so
// callers cast to the field's width first; passing a plain std::int64_t for a one-byte field would
// overwrite its neighbours.
template <class T> void Store(void* at, T value) {
    *static_cast<T*>(at) = value;
}

// ---- where written values go ----

// Builds the DOM (ToValue, converters' nested values).
class NodeSink {
public:
    // Read at compile time by WriteObject and WriteMap: a DOM keeps one value per name by itself
    // and needs no detour.
    static constexpr bool IsText = false;

    void Null() { Add(JsonNode(nullptr)); }
    void Bool(bool value) { Add(JsonNode(value)); }
    void Signed(std::int64_t value) { Add(JsonNode(value)); }
    void Unsigned(std::uint64_t value) { Add(JsonNode(value)); }
    void Float(float value) { Add(FloatNode(value)); }
    void Double(double value) { Add(DoubleNode(value)); }
    void String(std::string_view value) { Add(JsonNode(std::string(value))); }
    void Node(JsonNode node) { Add(std::move(node)); }
    void BeginObject() { _open.push_back({JsonNode::object(), {}}); }
    // A later member of the same name takes the earlier one's place.
    void Key(std::string_view key) { _open.back().Key.assign(key); }
    void EndObject() { Close(); }
    void BeginArray() { _open.push_back({JsonNode::array(), {}}); }
    void EndArray() { Close(); }

    // Moves the root out, so it is good for one call, after each opened container has been closed.
    // Until then the root is still null.
    JsonNode Take() { return std::move(_root); }

private:
    // A container still being filled. Key is the name waiting for its value and stays empty for
    // arrays.
    struct Open {
        JsonNode Node;
        std::string Key;
    };

    void Add(JsonNode value) {
        // With nothing open the value is the root itself; otherwise it goes into the innermost
        // container, under the pending key for an object and at the end for an array.
        if (_open.empty()) {
            _root = std::move(value);
        } else if (Open& top = _open.back(); top.Node.is_object()) {
            top.Node[top.Key] = std::move(value);
        } else {
            top.Node.push_back(std::move(value));
        }
    }
    void Close() {
        // The finished node is moved out before pop_back destroys its entry. Add then sees the
        // parent on top, or no container at all, and puts the node there.
        JsonNode done = std::move(_open.back().Node);
        _open.pop_back();
        Add(std::move(done));
    }

    std::vector<Open> _open;
    JsonNode _root;
};

// Writes the text straight away, exactly as DumpJson writes the DOM NodeSink would build. Objects whose
// member names repeat are written through the DOM (see JsonMapper::WriteObject).
class TextSink {
public:
    static constexpr bool IsText = true;

    // Appends to the caller's string and keeps a reference to it, so the string must outlive the
    // sink.
    TextSink(std::string& out, bool indented) : _out(out), _indented(indented) {}

    void Null() {
        BeforeValue();
        _out += "null";
    }
    void Bool(bool value) {
        BeforeValue();
        _out += value ? "true" : "false";
    }
    void Signed(std::int64_t value) {
        BeforeValue();
        AppendNumber(value);
    }
    void Unsigned(std::uint64_t value) {
        BeforeValue();
        AppendNumber(value);
    }
    void Float(float value) {
        BeforeValue();
        // A plain cast turns 0.1f into 0.10000000149011612 as a double, and the text would carry
        // those digits. Finite values go through WidenFloat instead; NaN and infinities are cast
        // as they are.
        AppendJsonDouble(_out, std::isfinite(value) ? WidenFloat(value) : static_cast<double>(value));
    }
    void Double(double value) {
        BeforeValue();
        AppendJsonDouble(_out, value);
    }
    void String(std::string_view value) {
        BeforeValue();
        AppendJsonString(_out, value);
    }
    void Node(const JsonNode& node) {
        BeforeValue();
        // The number of open containers is the nesting level at which the node starts, so its
        // inner lines are indented to match the text around it.
        AppendJson(_out, node, _indented, static_cast<int>(_counts.size()));
    }
    void BeginObject() { Open('{'); }
    void Key(std::string_view key) {
        // The comma and the line break belong before the name. The flag then tells the value that
        // follows to add neither.
        Separate();
        AppendJsonString(_out, key);
        _out += _indented ? ": " : ":";
        _keyed = true;
    }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

private:
    template <class I> void AppendNumber(I value) {
        // The longest 64-bit texts, "-9223372036854775808" and "18446744073709551615", have 20
        // characters, so to_chars cannot run out of room and its error code is not looked at.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        _out.append(buffer, result.ptr);
    }
    // Each member's separator and indentation come with its key, each element's with its value.
    void BeforeValue() {
        // There are three cases. After a key the separator is already written, inside an array it
        // is written now, and at the top level there is none.
        if (_keyed) {
            _keyed = false;
        } else if (!_counts.empty()) {
            Separate();
        }
    }
    void Separate() {
        // Counts the entry and looks at the count before it: the first entry finds 0 and gets no
        // comma, the second finds 1 and gets one.
        if (_counts.back()++ > 0) {
            _out += ',';
        }
        Indent(_counts.size());
    }
    void Indent(std::size_t level) {
        if (_indented) {
            _out += '\n';
            _out.append(level, '\t');
        }
    }
    void Open(char bracket) {
        BeforeValue();
        _out += bracket;
        _counts.push_back(0);
    }
    void Close(char bracket) {
        // An empty container closes on the same line, as "{}" or "[]". A filled one puts its
        // bracket on a new line at the level of its parent, which is why the count is popped
        // before Indent.
        const bool filled = _counts.back() > 0;
        _counts.pop_back();
        if (filled) {
            Indent(_counts.size());
        }
        _out += bracket;
    }

    std::string& _out;
    bool _indented;
    bool _keyed = false;
    std::vector<std::size_t> _counts; // per open container, the values written so far
};

} // namespace

// One read or write: the settings, the path for error messages and the depth.
class JsonMapper {
public:
    // Keeps a reference to the settings, which must outlive the mapper. The plans taken here go
    // back in the destructor.
    explicit JsonMapper(const JsonSettings& settings) : _settings(settings) {
        _path.reserve(16);
        TakePlans();
    }
    // Not copyable: guards and contexts hold references to this mapper, and a copy would hand the
    // plan table back a second time.
    JsonMapper(const JsonMapper&) = delete;
    JsonMapper& operator=(const JsonMapper&) = delete;
    ~JsonMapper() { ReturnPlans(); }

    const JsonSettings& Settings() const { return _settings; }

    [[noreturn]] void Fail(std::string_view message) const {
        // Adds the place to the message, for example: expected a number, got null (at
        // "Buffs[0].Value"). The path is read before the throw unwinds the guards that hold it.
        std::string text(message);
        if (!_path.empty()) {
            text += " (at \"" + PathText() + "\")";
        }
        throw JsonFailure{std::move(text)};
    }

    // ---- writing ----

    // The value at `value` (of `type`) as a DOM.
    JsonNode WriteNode(const void* value, const TypeInfo& type, const TypeInfo* named = nullptr) {
        // A new sink but the same mapper: when a converter asks for a nested value, its depth and
        // path continue from where the converter was called.
        NodeSink sink;
        Write(sink, value, type, named);
        return sink.Take();
    }

    // The value at `value` (of `type`) as text. `named`: the class an object names in "$type" (asset form).
    std::string WriteText(const void* value, const TypeInfo& type, const TypeInfo* named = nullptr) {
        std::string out;
        out.reserve(4096);
        TextSink sink(out, _settings.Indented);
        Write(sink, value, type, named);
        return out;
    }

    template <class Sink> void Write(Sink& sink, const void* value, const TypeInfo& type, const TypeInfo* named) {
        // Only the converter pointer is taken from the plan. The converter may write other types,
        // which can grow the table and move its plans.
        if (const JsonConverter* converter = PlanOf(type).Writer) {
            JsonWriteContext context(*this);
            JsonNode node = converter->Write(value, type, context);
            // `named` is set for a root or a pointed-to object of the asset form. Elsewhere the
            // converter's node goes out as it was made.
            sink.Node(named ? WithTypeName(std::move(node), *named) : std::move(node));
            return;
        }
        switch (type.Category()) {
        case TypeCategory::Primitive:
            WritePrimitive(sink, value, type.Primitive());
            return;
        case TypeCategory::String:
            sink.String(*static_cast<const std::string*>(value));
            return;
        case TypeCategory::Enum: {
            const EnumInfo& info = *type.Enum();
            const std::int64_t number = info.ToInteger(value);
            // ToInteger gives a signed 64-bit number, so values of 2^63 and above in an 8-byte
            // unsigned enumeration arrive negative. The cast brings them back: -1 is written as
            // 18446744073709551615.
            if (!info.IsSigned() && info.UnderlyingSize() >= 8) {
                sink.Unsigned(static_cast<std::uint64_t>(number));
            } else {
                sink.Signed(number);
            }
            return;
        }
        case TypeCategory::Class:
        case TypeCategory::Struct:
            WriteObject(sink, value, type, named);
            return;
        case TypeCategory::List:
        case TypeCategory::Array: {
            // Lists, maps and objects count as levels; optionals and pointers do not, as they add
            // no nesting to the text.
            DepthGuard depth(*this);
            const ListAccess& list = *type.List();
            const TypeInfo& element = list.ElementType();
            sink.BeginArray();
            for (std::size_t i = 0, size = list.Size(value); i < size; ++i) {
                PathGuard path(*this, i);
                // Elements are read in place where the list can give an address. Otherwise Get
                // supplies a copy, which must live until its Write returns. The const_cast only
                // satisfies the signature of Address.
                if (const void* at = list.Address(const_cast<void*>(value), i)) {
                    Write(sink, at, element, nullptr);
                } else {
                    Any copy = list.Get(value, i);
                    if (!copy) {
                        Fail("cannot read element of " + type.FullName());
                    }
                    Write(sink, copy.Data(), element, nullptr);
                }
            }
            sink.EndArray();
            return;
        }
        case TypeCategory::Map:
            WriteMap(sink, value, type);
            return;
        case TypeCategory::Optional: {
            const OptionalAccess& optional = *type.Optional();
            if (!optional.HasValue(value)) {
                sink.Null();
                return;
            }
            Write(sink, optional.Value(const_cast<void*>(value)), optional.ValueType(), nullptr);
            return;
        }
        case TypeCategory::Pointer:
            WritePointer(sink, value, type);
            return;
        default:
            Fail("no JSON mapping for " + type.FullName());
        }
    }

    template <class Sink>
    void WriteObject(Sink& sink, const void* object, const TypeInfo& type, const TypeInfo* named) {
        DepthGuard depth(*this);
        const TypeContract& contract = ContractFor(type);
        if constexpr (Sink::IsText) {
            // Text that has been written cannot be changed, so a repeated name needs the DOM,
            // where the later value replaces the earlier one. "$type" counts as repeated when it
            // is written both as the class name and as a member.
            if (contract.RepeatsAName || (named && contract.WritesTypeMember)) {
                // One member per name, in the first one's place: as the DOM keeps them.
                NodeSink nodes;
                WriteMembers(nodes, object, type, contract, named);
                sink.Node(nodes.Take());
                return;
            }
        }
        WriteMembers(sink, object, type, contract, named);
    }

    template <class Sink>
    void WriteMembers(Sink& sink, const void* object, const TypeInfo& type, const TypeContract& contract,
                      const TypeInfo* named) {
        sink.BeginObject();
        // RootName and WritePointer pass a class whether or not there is a binder; without one, no
        // "$type" is written.
        if (named && _settings.Binder) {
            sink.Key("$type");
            sink.String(_settings.Binder->NameOf(*named));
        }
        DeclaringObject<const void*> declaring(object, type);
        for (const MemberContract& entry : contract.Members) {
            if (!entry.Written) {
                continue;
            }
            const MemberInfo& member = *entry.Member;
            const void* at = declaring.Of(member);
            // The predicate gets the object of the declaring type, as do Address and Get below: a
            // base can lie at another offset than the full object.
            if (!member.ShouldSerialize(at)) {
                continue;
            }
            PathGuard path(*this, entry.Name);
            // Shared by fields and computed values. The key is written only once it is certain
            // that a value follows, since the text sink cannot take a name back.
            auto emit = [&](const void* value) {
                if (IsAbsentText(member, value)) {
                    // Empty text that means "absent" is treated as null: written as null by
                    // default, left out when either of the two settings is on.
                    if (!_settings.IgnoreNullValues && !_settings.IgnoreDefaultValues) {
                        sink.Key(entry.Name);
                        sink.Null();
                    }
                } else if (!Skipped(value, member.Type())) {
                    sink.Key(entry.Name);
                    Write(sink, value, member.Type(), nullptr);
                }
            };
            // A field is written from where it lies. A member without an address goes through its
            // getter, and `value` keeps the result alive while emit uses it.
            if (const void* field = member.Address(at)) {
                emit(field);
            } else {
                Any value = member.Get(at);
                if (!value) {
                    Fail("cannot read " + type.FullName() + "." + member.Name());
                }
                emit(value.Data());
            }
        }
        sink.EndObject();
    }

    template <class Sink> void WriteMap(Sink& sink, const void* value, const TypeInfo& type) {
        DepthGuard depth(*this);
        const MapAccess& map = *type.Map();
        if constexpr (Sink::IsText) {
            // Only number keys can give two entries one text (0 and -0 aside, NaN keys): through the DOM.
            const PrimitiveKind key = map.KeyType().Primitive();
            // The check comes before anything is written: once the first entry is in the text,
            // changing over to the DOM is no longer possible.
            if (key == PrimitiveKind::Float || key == PrimitiveKind::Double) {
                NodeSink nodes;
                WriteEntries(nodes, value, map);
                sink.Node(nodes.Take());
                return;
            }
        }
        WriteEntries(sink, value, map);
    }

    template <class Sink> void WriteEntries(Sink& sink, const void* value, const MapAccess& map) {
        sink.BeginObject();
        map.ForEach(value, [&](const void* key, const void* entry) {
            // The path segment keeps a view of this string, so the string must be declared before
            // the guard and outlive it.
            std::string name = KeyText(key, map.KeyType());
            PathGuard path(*this, name);
            sink.Key(name);
            Write(sink, entry, map.ValueType(), nullptr);
        });
        sink.EndObject();
    }

    static bool IsAbsentText(const MemberInfo& member, const void* value) {
        return member.IsAbsentWhenEmpty() && member.Type().Category() == TypeCategory::String &&
               static_cast<const std::string*>(value)->empty();
    }

    // The asset form names the class of a root object (and of pointed-to objects of another class).
    JsonNode WithTypeName(JsonNode written, const TypeInfo& type) {
        // A converter may write an object as an array or a string, which has no place for a
        // "$type"; such a node stays as it is.
        if (!_settings.Binder || !written.is_object()) {
            return written;
        }
        JsonNode out = JsonNode::object();
        // Set first so that it leads the members. If the converter wrote a "$type" of its own, the
        // loop below replaces the value but keeps this place.
        out["$type"] = _settings.Binder->NameOf(type);
        for (auto& [key, member] : written.items()) {
            out[key] = std::move(member);
        }
        return out;
    }

    // ---- reading ----

    void Read(const JsonNode& node, void* value, const TypeInfo& type) {
        // Asked at each level, so a converter applies to members, elements and map values alike,
        // and also to the root. Its null handling is its own: the null rules below are not
        // reached.
        if (const JsonConverter* converter = PlanOf(type).Reader) {
            JsonReadContext context(*this);
            converter->Read(node, value, type, context);
            return;
        }
        switch (type.Category()) {
        case TypeCategory::Primitive:
            ReadPrimitive(node, value, type.Primitive());
            return;
        case TypeCategory::String:
            if (node.is_string()) {
                static_cast<std::string*>(value)->assign(node.get_ref<const std::string&>()); // keeps the capacity
            } else {
                *static_cast<std::string*>(value) = ReadText(node);
            }
            return;
        case TypeCategory::Enum:
            ReadEnum(node, value, type);
            return;
        case TypeCategory::Class:
        case TypeCategory::Struct:
            if (!node.is_null()) {
                ReadMembers(node, value, type);
            }
            return;
        case TypeCategory::List:
        case TypeCategory::Array:
            ReadList(node, value, type);
            return;
        case TypeCategory::Map:
            ReadMap(node, value, type);
            return;
        case TypeCategory::Optional: {
            const OptionalAccess& optional = *type.Optional();
            // Null clears the optional. For another node the old value is dropped as well and a
            // new one made, so nothing of it shows through where the text lacks a member.
            if (node.is_null()) {
                optional.Reset(value);
                return;
            }
            optional.Reset(value);
            void* at = optional.Emplace(value);
            if (!at) {
                Fail("cannot make a value of " + optional.ValueType().FullName());
            }
            Read(node, at, optional.ValueType());
            return;
        }
        case TypeCategory::Pointer:
            ReadPointer(node, value, type);
            return;
        default:
            Fail("no JSON mapping for " + type.FullName());
        }
    }

    void ReadMembers(const JsonNode& node, void* object, const TypeInfo& type) {
        // Null is refused here too. Read has already let it pass for by-value objects, and a
        // converter that calls this must deal with null first.
        if (!node.is_object()) {
            Fail("expected an object for " + type.FullName() + ", got " + KindOf(node));
        }
        DepthGuard depth(*this);
        const TypeContract& contract = ContractFor(type);
        DeclaringObject<void*> declaringObject(object, type);
        // Follows the order of the text, not of the declarations, so setters run in the order in
        // which their names appear. A member the text does not name is not touched.
        for (const auto& [key, child] : node.items()) {
            const MemberContract* entry = contract.Find(key);
            if (!entry || !entry->Read) {
                // Runs before the member's own path segment is pushed, so the callback gets the
                // place of the object. The path text is built only when somebody listens.
                if (_settings.OnSkippedMember && !(_settings.AssetForm && key == "$type")) {
                    _settings.OnSkippedMember(type, key, PathText());
                }
                continue;
            }
            const MemberInfo& member = *entry->Member;
            void* declaring = declaringObject.Of(member);
            // Uses the member's current name, so an error under a former name or another spelling
            // still reports the name the type has today.
            PathGuard path(*this, entry->Name);
            if (void* at = member.Address(declaring)) {
                Read(child, at, member.Type());
                continue;
            }
            // For a member reached by getter and setter, a copy is filled and set back. Starting
            // from the current value keeps the parts of a nested object that the text lacks; the
            // default serves when there is no value to get.
            Any value = member.Get(declaring);
            if (!value) {
                value = Any::DefaultOf(member.Type());
            }
            if (!value) {
                Fail("cannot write " + type.FullName() + "." + member.Name());
            }
            Read(child, value.Data(), member.Type());
            // Comes after the read has succeeded, so a failing value does not reach the setter.
            if (!member.Set(declaring, std::move(value))) {
                Fail("cannot write " + type.FullName() + "." + member.Name());
            }
        }
    }

    std::string PathText() const {
        std::string text;
        for (const PathSegment& segment : _path) {
            if (segment.IsIndex) {
                text += "[" + std::to_string(segment.Index) + "]";
            } else {
                // The segments "Buffs", index 0 and "Value" give "Buffs[0].Value". No dot goes
                // before the first name or before a map key that starts with a bracket.
                if (!text.empty() && !segment.Name.starts_with('[')) {
                    text += '.';
                }
                text += segment.Name;
            }
        }
        return text;
    }

private:
    struct DepthGuard {
        explicit DepthGuard(JsonMapper& mapper) : Mapper(mapper) {
            // With MaxDepth at 128, the 128th nested container passes and the 129th fails. In
            // writing this is also what ends a cycle of owning pointers before the call stack runs
            // out.
            if (++Mapper._depth > Mapper._settings.MaxDepth) {
                Mapper.Fail("nesting deeper than " + std::to_string(Mapper._settings.MaxDepth) +
                            " levels (a reference cycle?)");
            }
        }
        ~DepthGuard() { --Mapper._depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        JsonMapper& Mapper;
    };

    // A member or key name (alive while the guard is) or an element index: texts only when a message needs
    // them.
    struct PathSegment {
        // A view, not a copy: it must come from a contract, from a key of the node being read or
        // from a local that outlives the guard.
        std::string_view Name;
        std::size_t Index = 0;
        bool IsIndex = false;
    };

    struct PathGuard {
        PathGuard(JsonMapper& mapper, std::string_view name) : Mapper(mapper) {
            // Guards nest as the calls do, so the last segment belongs to the innermost one. A
            // failure unwinds them in the same order.
            Mapper._path.push_back({name, 0, false});
        }
        PathGuard(JsonMapper& mapper, std::size_t index) : Mapper(mapper) { Mapper._path.push_back({{}, index, true}); }
        ~PathGuard() { Mapper._path.pop_back(); }
        PathGuard(const PathGuard&) = delete;
        PathGuard& operator=(const PathGuard&) = delete;
        JsonMapper& Mapper;
    };

    // The object of a member's declaring type inside the object being read or written; members come base
    // by base, so the upcast is done once per base.
    template <class P> class DeclaringObject {
    public:
        DeclaringObject(P object, const TypeInfo& type) : _object(object), _type(type) {}
        P Of(const MemberInfo& member) {
            // Remembers only the last base. Members grouped by base need one Upcast per group; in
            // ReadMembers, where the text sets the order, going back and forth gives the same
            // pointers with more upcasts.
            if (&member.DeclaringType() != _declaring) {
                _declaring = &member.DeclaringType();
                _at = _type.Upcast(_object, *_declaring);
            }
            return _at;
        }

    private:
        P _object;
        const TypeInfo& _type;
        const TypeInfo* _declaring = nullptr;
        P _at = nullptr;
    };

    // What this read or write uses of a type, looked up once per type: its converters (settings first,
    // then the built-in ones) and, for registered classes, its member contract.
    struct TypePlan {
        // Null marks a free slot in the table; the search in PlanOf stops there.
        const TypeInfo* Type = nullptr;
        const JsonConverter* Writer = nullptr;
        const JsonConverter* Reader = nullptr;
        // For positions held by owning pointers to the type (settings' converters only).
        const JsonConverter* Creator = nullptr;
        // Filled by ContractFor when the type is first read or written by its members, so types
        // handled by converters may have none.
        std::shared_ptr<const TypeContract> Contract;
    };

    // The plans of one list of converters and one form. Kept between reads (a load reads many files with
    // the same settings): they depend on nothing else, and holding the converters keeps their addresses
    // from being reused by other converters.
    struct PlanTable {
        // Copies of the shared_ptrs, compared element by element with those of new settings. The
        // raw pointers in Plans point into these and into the built-in list. A table that already
        // has a type's plan does not ask CanConvert for it again.
        std::vector<std::shared_ptr<const JsonConverter>> Converters;
        bool AssetForm = false;
        std::vector<TypePlan> Plans;
        std::size_t Count = 0;
    };
    static constexpr std::size_t KeptPlanTables = 4;
    static std::vector<PlanTable>& KeptPlans() {
        // One set per thread, so taking and returning tables needs no lock.
        static thread_local std::vector<PlanTable> kept;
        return kept;
    }
    // A nested read with the same settings finds none kept and starts its own.
    void TakePlans() {
        std::vector<PlanTable>& kept = KeptPlans();
        for (auto table = kept.begin(); table != kept.end(); ++table) {
            // Two lists match if they hold the same converter objects in the same order. New
            // settings that build equal converters afresh do not match and start an empty table.
            if (table->AssetForm == _settings.AssetForm && table->Converters == _settings.Converters) {
                _table = std::move(*table);
                // Taken out, not shared: a mapper running inside this one could otherwise grow the
                // table under it.
                kept.erase(table);
                return;
            }
        }
        _table.Converters = _settings.Converters;
        _table.AssetForm = _settings.AssetForm;
    }
    void ReturnPlans() {
        std::vector<PlanTable>& kept = KeptPlans();
        // Tables are appended, so the front is the one returned longest ago. With four kept, a
        // fifth pushes that one out.
        if (kept.size() == KeptPlanTables) {
            kept.erase(kept.begin());
        }
        kept.push_back(std::move(_table));
    }

    // Open addressing on the type's address; a plan is copied out, never held across a nested call.
    const TypePlan& PlanOf(const TypeInfo& type) {
        // The size starts at 64 and only doubles, so it stays a power of two. That lets the mask
        // stand for a modulo: slot 63 plus 1, masked with 63, is slot 0.
        if (_table.Plans.empty()) {
            _table.Plans.resize(64);
        }
        std::size_t mask = _table.Plans.size() - 1;
        std::size_t slot = SlotOf(type, mask);
        // Ends at the type's own slot or at a free one. There is a free one, as the table is kept
        // at most half full.
        while (_table.Plans[slot].Type && _table.Plans[slot].Type != &type) {
            slot = (slot + 1) & mask;
        }
        if (_table.Plans[slot].Type) {
            return _table.Plans[slot];
        }
        // In a table of 64, the 32nd plan still fits (2 * 32 = 64) and the 33rd doubles it to 128.
        // Growing moves the plans, so references to them from before are no longer valid.
        if (2 * (_table.Count + 1) > _table.Plans.size()) {
            std::vector<TypePlan> old(_table.Plans.size() * 2);
            old.swap(_table.Plans);
            mask = _table.Plans.size() - 1;
            for (TypePlan& plan : old) {
                if (plan.Type) {
                    // Slots depend on the mask, so a plan cannot keep its old index. Contracts
                    // move with their plans, but the contract objects stay where they are, so
                    // references given out by ContractFor remain good.
                    std::size_t to = SlotOf(*plan.Type, mask);
                    while (_table.Plans[to].Type) {
                        to = (to + 1) & mask;
                    }
                    _table.Plans[to] = std::move(plan);
                }
            }
            // The earlier search was made in the smaller table; the new type needs a slot in the
            // grown one.
            slot = SlotOf(type, mask);
            while (_table.Plans[slot].Type) {
                slot = (slot + 1) & mask;
            }
        }
        ++_table.Count;
        TypePlan& plan = _table.Plans[slot];
        plan.Type = &type;
        // The settings' list comes first and a role is filled only while empty, so the first match
        // wins for each role by itself. A type may be written by one converter and read by
        // another.
        for (const auto* list : {&_settings.Converters, &BuiltInConverters()}) {
            const bool own = list == &_settings.Converters;
            for (const auto& converter : *list) {
                // Null entries are passed over, and CanConvert is no longer asked once nothing is
                // left to find. For the built-in list, writer and reader are enough, because it
                // gives no creator.
                if (!converter || (plan.Writer && plan.Reader && (plan.Creator || !own)) ||
                    !converter->CanConvert(type)) {
                    continue;
                }
                if (!plan.Writer && converter->CanWrite()) {
                    plan.Writer = converter.get();
                }
                if (!plan.Reader && converter->CanRead()) {
                    plan.Reader = converter.get();
                }
                if (own && !plan.Creator && converter->CanCreate()) {
                    plan.Creator = converter.get();
                }
            }
        }
        return plan;
    }

    static std::size_t SlotOf(const TypeInfo& type, std::size_t mask) {
        // The low bits of addresses hardly differ between aligned objects, so they are shifted
        // out. The multiplication then spreads neighbouring addresses over the bits that the mask
        // keeps.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(&type) >> 4) * 0x9E3779B97F4A7C15ULL) & mask;
    }

    // The contract stays alive for the whole read or write (the plan holds it).
    const TypeContract& ContractFor(const TypeInfo& type) {
        const TypePlan& plan = PlanOf(type);
        if (plan.Contract) {
            return *plan.Contract;
        }
        auto contract = ContractOf(type, _settings.AssetForm);
        // Taken before the pointer is moved into the plan. ContractOf does not touch the plan
        // table, so `plan` still refers to the right slot afterwards.
        const TypeContract& held = *contract;
        const_cast<TypePlan&>(plan).Contract = std::move(contract);
        return held;
    }

    bool Skipped(const void* value, const TypeInfo& type) const {
        if (!_settings.IgnoreNullValues && !_settings.IgnoreDefaultValues) {
            return false;
        }
        switch (type.Category()) {
        case TypeCategory::Pointer:
            // Reached when either setting is on: absent pointers and optionals count both as null
            // and as default.
            return type.Pointer()->IsNull(value);
        case TypeCategory::Optional:
            return !type.Optional()->HasValue(value);
        default:
            break;
        }
        if (!_settings.IgnoreDefaultValues) {
            return false;
        }
        // The comparison is with the default of the type, not with the value the member starts
        // with: an int member that begins at 5 is left out when it is 0 and written when it is 5.
        // Classes, lists and maps are written even when empty.
        switch (type.Category()) {
        case TypeCategory::Primitive:
        case TypeCategory::Enum:
        case TypeCategory::String: {
            Any zero = Any::DefaultOf(type);
            return zero && type.Equals(value, zero.Data());
        }
        default:
            return false;
        }
    }

    template <class Sink> void WritePrimitive(Sink& sink, const void* value, PrimitiveKind kind) {
        switch (kind) {
        case PrimitiveKind::Bool:
            sink.Bool(*static_cast<const bool*>(value));
            return;
        // One character becomes a string of length one, which ReadPrimitive expects; Int8 and
        // UInt8 below are numbers.
        case PrimitiveKind::Char:
            sink.String(std::string_view(static_cast<const char*>(value), 1));
            return;
        case PrimitiveKind::Int8:
            sink.Signed(*static_cast<const std::int8_t*>(value));
            return;
        case PrimitiveKind::UInt8:
            sink.Unsigned(*static_cast<const std::uint8_t*>(value));
            return;
        case PrimitiveKind::Int16:
            sink.Signed(*static_cast<const std::int16_t*>(value));
            return;
        case PrimitiveKind::UInt16:
            sink.Unsigned(*static_cast<const std::uint16_t*>(value));
            return;
        case PrimitiveKind::Int32:
            sink.Signed(*static_cast<const std::int32_t*>(value));
            return;
        case PrimitiveKind::UInt32:
            sink.Unsigned(*static_cast<const std::uint32_t*>(value));
            return;
        case PrimitiveKind::Int64:
            sink.Signed(*static_cast<const std::int64_t*>(value));
            return;
        case PrimitiveKind::UInt64:
            sink.Unsigned(*static_cast<const std::uint64_t*>(value));
            return;
        case PrimitiveKind::Float:
            sink.Float(*static_cast<const float*>(value));
            return;
        case PrimitiveKind::Double:
            sink.Double(*static_cast<const double*>(value));
            return;
        default:
            Fail("no JSON mapping for this primitive");
        }
    }

    template <class Sink> void WritePointer(Sink& sink, const void* value, const TypeInfo& type) {
        const PointerAccess& pointer = *type.Pointer();
        // Contracts leave non-owning pointers out, but one can still turn up as an element, a map
        // value or the root, and is then written as null.
        if (pointer.IsNull(value) || !pointer.IsOwning()) {
            sink.Null();
            return;
        }
        ObjectRef target = pointer.Target(value);
        if (_settings.AssetForm && _settings.ReferenceOf) {
            std::string reference = _settings.ReferenceOf(target);
            // An empty reference means the object has none and is written in full. Otherwise the
            // object itself is not visited, and neither are the objects it points to.
            if (!reference.empty()) {
                sink.BeginObject();
                sink.Key("$ref");
                sink.String(reference);
                sink.EndObject();
                return;
            }
        }
        // Target gives the object's own type. A pointer declared for a base that holds a derived
        // object names the derived class, so that a read can make it again; with equal types the
        // declaration is enough.
        const bool named = _settings.AssetForm && target.Type != &pointer.PointeeType();
        Write(sink, target.Object, *target.Type, named ? target.Type : nullptr);
    }

    std::string KeyText(const void* key, const TypeInfo& type) {
        switch (type.Category()) {
        case TypeCategory::String:
            return *static_cast<const std::string*>(key);
        case TypeCategory::Enum: {
            // Keys use the name of an enumeration value, whereas enumeration values are written as
            // numbers. A value without a name falls back to its number; ReadKey takes both.
            std::string_view name = type.Enum()->NameOf(type.Enum()->ToInteger(key));
            if (!name.empty()) {
                return std::string(name);
            }
            return std::to_string(type.Enum()->ToInteger(key));
        }
        case TypeCategory::Primitive:
            if (type.Primitive() == PrimitiveKind::Bool) {
                // ReadBool ignores letter case, so these spellings read back.
                return *static_cast<const bool*>(key) ? "True" : "False";
            }
            if (type.Primitive() == PrimitiveKind::Char) {
                return std::string(1, *static_cast<const char*>(key));
            }
            if (type.Primitive() == PrimitiveKind::Float || type.Primitive() == PrimitiveKind::Double) {
                return type.ToText(key);
            }
            {
                // Borrows the number format of values: the Int32 key 42 becomes the text 42, which
                // ReadKey takes back as numeric text.
                NodeSink node;
                WritePrimitive(node, key, type.Primitive());
                return DumpJson(node.Take(), false);
            }
        default:
            Fail("no JSON key form for " + type.FullName());
        }
    }

    void ReadKey(const std::string& text, void* key, const TypeInfo& type) {
        switch (type.Category()) {
        case TypeCategory::String:
            *static_cast<std::string*>(key) = text;
            return;
        case TypeCategory::Enum:
        case TypeCategory::Primitive:
            // The primitive and enumeration rules take numbers, names and "true"/"false" from text.
            Read(JsonNode(text), key, type);
            return;
        default:
            Fail("no JSON key form for " + type.FullName());
        }
    }

    bool ReadBool(const JsonNode& node) {
        if (node.is_boolean()) {
            return node.get<bool>();
        }
        // A whole number other than 0 is true. Floats and numeric text such as "1" are refused.
        if (node.is_number_integer()) {
            return node.get<std::int64_t>() != 0;
        }
        if (node.is_string()) {
            const auto& text = node.get_ref<const std::string&>();
            if (EqualsIgnoreCase(text, "true")) {
                return true;
            }
            if (EqualsIgnoreCase(text, "false")) {
                return false;
            }
        }
        Fail("expected a boolean, got " + KindOf(node));
    }

    // An integer of the range: an integer number, a float with an integral value, or decimal text.
    void ReadInteger(const JsonNode& node, IntegerRange range, std::int64_t& signedValue, std::uint64_t& unsignedValue,
                     bool& negative) {
        // On return both outputs hold the same 64 bits, and `negative` tells how to look at them.
        // Callers pick the one with the signedness of their target.
        negative = false;
        // Must be asked first: in nlohmann, is_number_integer is also true for unsigned numbers,
        // and reading those as signed would turn 2^63 and above negative.
        if (node.is_number_unsigned()) {
            unsignedValue = node.get<std::uint64_t>();
        } else if (node.is_number_integer()) {
            signedValue = node.get<std::int64_t>();
            negative = signedValue < 0;
            unsignedValue = static_cast<std::uint64_t>(signedValue);
        } else if (node.is_number_float()) {
            const double number = node.get<double>();
            // The limits are -2^63, which still fits, and 2^64, which does not; beyond them the
            // casts below would be undefined. So 3.0 is taken as 3, while 3.5, NaN and 1e300 are
            // refused.
            if (!std::isfinite(number) || std::trunc(number) != number || number < -9.2233720368547758e18 ||
                number >= 1.8446744073709552e19) {
                Fail("expected an integer, got " + ShortestText(number));
            }
            negative = number < 0;
            if (negative) {
                signedValue = static_cast<std::int64_t>(number);
                unsignedValue = static_cast<std::uint64_t>(signedValue);
            } else {
                unsignedValue = static_cast<std::uint64_t>(number);
            }
        } else if (node.is_string()) {
            const auto& text = node.get_ref<const std::string&>();
            // Unsigned is tried first so that text up to 18446744073709551615 is taken. "-5" fails
            // there because of its sign and is then read as signed.
            if (auto u = ParseIntegerText<std::uint64_t>(text)) {
                unsignedValue = *u;
            } else if (auto s = ParseIntegerText<std::int64_t>(text)) {
                signedValue = *s;
                negative = *s < 0;
                unsignedValue = static_cast<std::uint64_t>(*s);
            } else {
                Fail("expected an integer, got a string that is not one");
            }
        } else {
            Fail("expected an integer, got " + KindOf(node));
        }
        // Signs are handled apart, so no signed number is compared with an unsigned one. For Int8,
        // 300 fails as 300 > 127; for UInt8, -1 fails as the range is not signed.
        const bool fits = negative ? (range.Signed && signedValue >= range.Min()) : unsignedValue <= range.Max();
        if (!fits) {
            Fail("the number " + (negative ? std::to_string(signedValue) : std::to_string(unsignedValue)) +
                 " is out of range");
        }
        // Above the signed maximum this keeps the bits and gives a negative number. ReadEnum
        // relies on it, since FromInteger takes only the signed form.
        if (!negative) {
            signedValue = static_cast<std::int64_t>(unsignedValue);
        }
    }

    double ReadDouble(const JsonNode& node) {
        if (node.is_number()) {
            return node.get<double>();
        }
        if (node.is_string()) {
            if (auto number = ParseNumberText(node.get_ref<const std::string&>())) {
                return *number;
            }
            Fail("expected a number, got a string that is not one");
        }
        Fail("expected a number, got " + KindOf(node));
    }

    void ReadPrimitive(const JsonNode& node, void* value, PrimitiveKind kind) {
        switch (kind) {
        case PrimitiveKind::Bool:
            Store(value, ReadBool(node));
            return;
        case PrimitiveKind::Char: {
            // Counts bytes, not letters: "A" passes, while a letter that UTF-8 stores in two bytes
            // is refused.
            if (!node.is_string() || node.get_ref<const std::string&>().size() != 1) {
                Fail("expected one character, got " + KindOf(node));
            }
            Store(value, node.get_ref<const std::string&>()[0]);
            return;
        }
        case PrimitiveKind::Float:
            Store(value, static_cast<float>(ReadDouble(node)));
            return;
        case PrimitiveKind::Double:
            Store(value, ReadDouble(node));
            return;
        default:
            break;
        }
        // The integer kinds share one read at 64 bits. The range check in ReadInteger makes the
        // narrowing casts below lossless.
        std::int64_t s = 0;
        std::uint64_t u = 0;
        bool negative = false;
        ReadInteger(node, RangeOf(kind), s, u, negative);
        switch (kind) {
        case PrimitiveKind::Int8:
            Store(value, static_cast<std::int8_t>(s));
            return;
        case PrimitiveKind::UInt8:
            Store(value, static_cast<std::uint8_t>(u));
            return;
        case PrimitiveKind::Int16:
            Store(value, static_cast<std::int16_t>(s));
            return;
        case PrimitiveKind::UInt16:
            Store(value, static_cast<std::uint16_t>(u));
            return;
        case PrimitiveKind::Int32:
            Store(value, static_cast<std::int32_t>(s));
            return;
        case PrimitiveKind::UInt32:
            Store(value, static_cast<std::uint32_t>(u));
            return;
        case PrimitiveKind::Int64:
            Store(value, s);
            return;
        default:
            Store(value, u);
            return;
        }
    }

    // Text, or the text of a number or boolean; null reads as empty text.
    std::string ReadText(const JsonNode& node) {
        switch (node.type()) {
        case JsonNode::value_t::string:
            return node.get_ref<const std::string&>();
        case JsonNode::value_t::null:
            return {};
        case JsonNode::value_t::boolean:
            return node.get<bool>() ? "True" : "False";
        case JsonNode::value_t::number_integer:
            return std::to_string(node.get<std::int64_t>());
        case JsonNode::value_t::number_unsigned:
            return std::to_string(node.get<std::uint64_t>());
        case JsonNode::value_t::number_float:
            return ShortestText(node.get<double>());
        default:
            // Only arrays and objects come here from parsed text; the scalar kinds have a text
            // form above.
            Fail("expected a string, got " + KindOf(node));
        }
    }

    void ReadEnum(const JsonNode& node, void* value, const TypeInfo& type) {
        const EnumInfo& info = *type.Enum();
        if (node.is_string()) {
            const auto& text = node.get_ref<const std::string&>();
            // Names come before numbers, and the first entry that matches wins. Text that names no
            // entry goes on to ReadInteger, so "3" works and several names in one string fail.
            for (const EnumInfo::Entry& entry : info.Entries()) {
                if (EqualsIgnoreCase(entry.Name, text)) {
                    info.FromInteger(value, entry.Value);
                    return;
                }
            }
        }
        std::int64_t s = 0;
        std::uint64_t u = 0;
        bool negative = false;
        // Only the width of the underlying type is checked: a number that no entry has is stored
        // all the same.
        ReadInteger(node, IntegerRange{info.IsSigned(), info.UnderlyingSize()}, s, u, negative);
        info.FromInteger(value, s);
    }

    void ReadList(const JsonNode& node, void* value, const TypeInfo& type) {
        const ListAccess& list = *type.List();
        const TypeInfo& element = list.ElementType();
        if (node.is_null()) {
            list.Clear(value);
            return;
        }
        if (!node.is_array()) {
            Fail("expected an array for " + type.FullName() + ", got " + KindOf(node));
        }
        DepthGuard depth(*this);
        if (list.IsFixedSize()) {
            // A longer array is refused before anything is stored. A shorter one fills the front
            // and leaves the remaining elements with their values.
            if (node.size() > list.Size(value)) {
                Fail("more than " + std::to_string(list.Size(value)) + " elements for " + type.FullName());
            }
            for (std::size_t i = 0; i < node.size(); ++i) {
                PathGuard path(*this, i);
                Read(node[i], list.Address(value, i), element);
            }
            return;
        }
        list.Clear(value);
        for (std::size_t i = 0; i < node.size(); ++i) {
            PathGuard path(*this, i);
            // Where the list can make an element in place, it is filled there, already part of the
            // list. Otherwise a default is filled outside and added when complete.
            if (void* at = list.Emplace(value)) {
                Read(node[i], at, element);
                continue;
            }
            Any item = Any::DefaultOf(element);
            if (!item) {
                Fail("cannot make an element of " + type.FullName());
            }
            Read(node[i], item.Data(), element);
            if (!list.Add(value, std::move(item))) {
                Fail("cannot add an element to " + type.FullName());
            }
        }
    }

    void ReadMap(const JsonNode& node, void* value, const TypeInfo& type) {
        const MapAccess& map = *type.Map();
        if (node.is_null()) {
            map.Clear(value);
            return;
        }
        if (!node.is_object()) {
            Fail("expected an object for " + type.FullName() + ", got " + KindOf(node));
        }
        DepthGuard depth(*this);
        // Old entries go, even those the text names again: a value object starts from its default
        // and is not merged with the one it replaces.
        map.Clear(value);
        for (const auto& [name, child] : node.items()) {
            PathGuard path(*this, name);
            // Key and value are both complete before Insert takes them, so a failing entry does
            // not enter the map.
            Any key = Any::DefaultOf(map.KeyType());
            Any entry = Any::DefaultOf(map.ValueType());
            if (!key || !entry) {
                Fail("cannot make an entry of " + type.FullName());
            }
            ReadKey(name, key.Data(), map.KeyType());
            Read(child, entry.Data(), map.ValueType());
            if (!map.Insert(value, std::move(key), std::move(entry))) {
                Fail("cannot add an entry to " + type.FullName());
            }
        }
    }

    void ReadPointer(const JsonNode& node, void* value, const TypeInfo& type) {
        const PointerAccess& pointer = *type.Pointer();
        if (node.is_null()) {
            pointer.Reset(value);
            return;
        }
        if (!pointer.IsOwning()) {
            Fail("cannot read a non-owning pointer (" + type.FullName() + ")");
        }
        const TypeInfo& pointee = pointer.PointeeType();
        JsonCreated created;
        // The reference must be the object's only member. {"$ref": "a", "Count": 1} is not a
        // reference and goes on to the branches below.
        if (_settings.AssetForm && node.is_object() && node.size() == 1 && node.contains("$ref")) {
            const JsonNode& reference = node["$ref"];
            if (!reference.is_string()) {
                Fail("\"$ref\" must be a resource path");
            }
            const auto& path = reference.get_ref<const std::string&>();
            if (_settings.ResolveReference) {
                created = _settings.ResolveReference(path, pointee);
            }
            // Also reached when no resolver is set, since `created` is then still empty. The type
            // is needed as well, because Assign converts the pointer by it.
            if (!created.Object || !created.Type) {
                Fail("the reference \"" + path + "\" names no " + pointee.FullName() + " asset");
            }
        } else if (const JsonConverter* creator = PlanOf(pointee).Creator) {
            JsonReadContext context(*this);
            created = creator->Create(node, pointee, context);
            // A creator that gives no object means "absent", not a failure: the pointer is cleared
            // and reading goes on.
            if (!created.Object) {
                pointer.Reset(value);
                return;
            }
        } else {
            // The declared type unless "$type" names another. The node is then read as a whole,
            // and its "$type" is skipped in ReadMembers when the type has no member of that name.
            const TypeInfo* concrete = &pointee;
            if (_settings.AssetForm && _settings.Binder && node.is_object() && node.contains("$type")) {
                concrete = ResolveTypeName(node["$type"], pointee);
            }
            if (concrete->IsAbstract() || !concrete->IsDefaultConstructible()) {
                Fail("cannot make an object of " + concrete->FullName());
            }
            // A new object, even if the pointer already holds one: other holders of the old object
            // do not see it change. It is assigned after the read, so a failure leaves the old one
            // in place.
            created = JsonCreated{concrete->Create(), concrete};
            Read(node, created.Object.get(), *concrete);
        }
        if (!pointer.Assign(value, created.Object, *created.Type)) {
            Fail("a " + created.Type->FullName() + " cannot be held by " + type.FullName());
        }
    }

public:
    const TypeInfo* ResolveTypeName(const JsonNode& name, const TypeInfo& declared) {
        if (!name.is_string()) {
            Fail("\"$type\" must be a class name");
        }
        const auto& text = name.get_ref<const std::string&>();
        const TypeInfo* resolved = _settings.Binder ? _settings.Binder->Resolve(text) : nullptr;
        if (!resolved) {
            Fail("\"$type\" names no known class: \"" + text + "\"");
        }
        // Without this check an object of an unrelated class would be made and read in full before
        // Assign could refuse it.
        if (!resolved->DerivesFrom(declared)) {
            Fail(resolved->FullName() + " is not a " + declared.FullName());
        }
        return resolved;
    }

private:
    const JsonSettings& _settings;
    std::vector<PathSegment> _path;
    PlanTable _table;
    int _depth = 0;
};

namespace {

// The return type is that of the body, a JsonResult, to which the JsonError of the handlers
// converts. Exceptions of nlohmann and the standard library end here as well; something thrown
// that is neither passes through.
template <class F> auto Guarded(F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const JsonFailure& failure) {
        return JsonError{failure.Message};
    } catch (const std::exception& e) {
        return JsonError{e.what()};
    }
}

JsonStatus ReadRoot(const JsonNode& node, void* target, const TypeInfo& type, const JsonSettings& settings) {
    return Guarded([&]() -> JsonStatus {
        // Types that can be absent read null; converters (TypeCategory::Other) decide for theirs.
        if (node.is_null()) {
            // A by-value object would take null as "leave as it is", and at the root that would
            // report success for a target nobody filled.
            const TypeCategory category = type.Category();
            if (category != TypeCategory::Pointer && category != TypeCategory::Optional &&
                category != TypeCategory::Other) {
                return JsonError{"the JSON text is null, not a " + type.FullName()};
            }
        }
        JsonMapper mapper(settings);
        mapper.Read(node, target, type);
        return {};
    });
}

} // namespace

} // namespace Detail

// ---- contexts and converter defaults ----

JsonNode JsonWriteContext::Write(const void* value, const TypeInfo& type) {
    // Passes no class name, so in the asset form a value written through here gets no "$type" of
    // its own; pointers inside it still name theirs.
    return _mapper.WriteNode(value, type);
}

JsonNode JsonWriteContext::WriteMembers(const void* object, const TypeInfo& type) {
    // The members themselves, past any converter of the type: converters call this to write their own object.
    Detail::NodeSink sink;
    // Going through Write would find the converter of the type again and call it without end,
    // until the depth guard or the stack gave out.
    _mapper.WriteObject(sink, object, type, nullptr);
    return sink.Take();
}

const JsonSettings& JsonWriteContext::Settings() const {
    return _mapper.Settings();
}

void JsonReadContext::Read(const JsonNode& node, void* value, const TypeInfo& type) {
    _mapper.Read(node, value, type);
}

void JsonReadContext::ReadMembers(const JsonNode& node, void* object, const TypeInfo& type) {
    // The counterpart for reading: it also passes by the converter of the type, so Read of a
    // converter can fill its own object with it.
    _mapper.ReadMembers(node, object, type);
}

void JsonReadContext::Fail(std::string_view message) const {
    _mapper.Fail(message);
}

const JsonSettings& JsonReadContext::Settings() const {
    return _mapper.Settings();
}

JsonNode JsonConverter::Write(const void*, const TypeInfo& type, JsonWriteContext&) const {
    // The write context has no Fail, so this message carries no path. It is reached when CanWrite
    // says yes but Write is not overridden.
    throw Detail::JsonFailure{"the converter of " + type.FullName() + " cannot write"};
}

void JsonConverter::Read(const JsonNode&, void*, const TypeInfo& type, JsonReadContext& context) const {
    context.Fail("the converter of " + type.FullName() + " cannot read");
}

JsonCreated JsonConverter::Create(const JsonNode&, const TypeInfo& declared, JsonReadContext& context) const {
    // No return is needed, as Fail does not come back.
    context.Fail("the converter of " + declared.FullName() + " cannot make objects");
}

// ---- the type binder and the polymorphic converter ----

const TypeInfo* DottedTypeBinder::Resolve(std::string_view name) const {
    std::string_view typeName = name;
    // With the module "Main", "Game.Cards.Card, Main" becomes "Game::Cards::Card". The first comma
    // ends the class name, and spaces around the module do not count. Without a comma the module
    // is not checked.
    if (std::size_t comma = name.find(','); comma != std::string_view::npos) {
        typeName = name.substr(0, comma);
        std::string_view module = name.substr(comma + 1);
        while (!module.empty() && module.front() == ' ') {
            module.remove_prefix(1);
        }
        while (!module.empty() && module.back() == ' ') {
            module.remove_suffix(1);
        }
        if (module != _module) {
            return nullptr;
        }
    }
    while (!typeName.empty() && typeName.back() == ' ') {
        typeName.remove_suffix(1);
    }
    std::string fullName;
    fullName.reserve(typeName.size() + 16);
    for (char c : typeName) {
        // Both separators become "::", so "Game.Outer+Inner" looks for "Game::Outer::Inner".
        if (c == '.' || c == '+') {
            fullName += "::";
        } else {
            fullName += c;
        }
    }
    return fullName.empty() ? nullptr : TypeRegistry::FindByFullName(fullName);
}

std::string DottedTypeBinder::NameOf(const TypeInfo& type) const {
    std::string name;
    const std::string& full = type.FullName();
    for (std::size_t i = 0; i < full.size(); ++i) {
        // At the last character, compare sees only one and cannot match, so there is no reading
        // past the end. On a match the extra step skips the second colon.
        if (full.compare(i, 2, "::") == 0) {
            name += '.';
            ++i;
        } else {
            name += full[i];
        }
    }
    return name + ", " + _module;
}

PolymorphicConverter::PolymorphicConverter(std::string baseFullName, std::shared_ptr<const JsonTypeBinder> binder,
                                           bool writesTypeNames)
    : _baseFullName(std::move(baseFullName)), _binder(std::move(binder)), _writesTypeNames(writesTypeNames) {}

JsonNode PolymorphicConverter::Write(const void* value, const TypeInfo& type, JsonWriteContext& context) const {
    // Members only: a plain Write would lead back to this converter. Pointers inside the object
    // still go through the mapping and name their classes there.
    JsonNode members = context.WriteMembers(value, type);
    JsonNode out = JsonNode::object();
    out["$type"] = _binder ? _binder->NameOf(type) : type.FullName();
    for (auto& [key, member] : members.items()) {
        // A member called "$type" is dropped, unlike in WithTypeName: Create needs the class name
        // in that place to make the object again.
        if (key != "$type") {
            out[key] = std::move(member);
        }
    }
    return out;
}

const TypeInfo* PolymorphicConverter::Base() const {
    // Converters may be shared between threads, hence the atomic. Two threads can both do the
    // first lookup, with the same name. While the base is not registered null is stored, and the
    // next call looks again.
    const TypeInfo* base = _base.load(std::memory_order_acquire);
    if (!base) {
        base = TypeRegistry::FindByFullName(_baseFullName);
        _base.store(base, std::memory_order_release);
    }
    return base;
}

bool PolymorphicConverter::CanConvert(const TypeInfo& type) const {
    const TypeInfo* base = Base();
    // Without a registered base the converter applies to nothing, and the types fall to the next
    // converter or the member rules.
    return base && type.DerivesFrom(*base);
}

JsonCreated PolymorphicConverter::Create(const JsonNode& node, const TypeInfo& declared,
                                         JsonReadContext& context) const {
    if (!node.is_object()) {
        context.Fail("expected an object for " + declared.FullName() + ", got " + Detail::KindOf(node));
    }
    const TypeInfo* type = &declared;
    // Looked up by name before any member is read, which is why "$type" need not come first in the
    // text.
    if (auto found = node.find("$type"); found != node.end()) {
        if (!found->is_string()) {
            context.Fail("\"$type\" must be a class name");
        }
        const auto& name = found->get_ref<const std::string&>();
        type = _binder ? _binder->Resolve(name) : nullptr;
        if (!type) {
            context.Fail("\"$type\" names no known class: \"" + name + "\"");
        }
        const TypeInfo* base = Base();
        // Tested before the declared type, so that order decides between two results: a known
        // class outside the hierarchy gives an empty pointer, while one inside it that does not
        // fit this position is an error.
        if (!base || !type->DerivesFrom(*base)) {
            return {};
        }
        if (!type->DerivesFrom(declared)) {
            context.Fail(type->FullName() + " is not a " + declared.FullName());
        }
    }
    if (type->IsAbstract() || !type->IsDefaultConstructible()) {
        context.Fail("cannot make an object of " + type->FullName());
    }
    JsonCreated created{type->Create(), type};
    // Fills by the members of the chosen class, past its converters. Outside the asset form, a
    // "$type" that is no member of the class is reported to OnSkippedMember.
    context.ReadMembers(node, created.Object.get(), *type);
    return created;
}

// ---- JsonValue ----

JsonValue::JsonValue() {
    // Default values share one null node, so making one allocates nothing after the first. A
    // default JsonNode is null.
    static const auto null = std::make_shared<const JsonNode>();
    _node = null;
}

// The node becomes const here, so copies can share it without seeing it change.
JsonValue::JsonValue(JsonNode node) : _node(std::make_shared<const JsonNode>(std::move(node))) {}

JsonResult<JsonValue> JsonValue::Parse(std::string_view text, int maxDepth) {
    auto parsed = Detail::ParseJson(text, maxDepth);
    if (!parsed) {
        // Parse failures come back as results, not exceptions, so there is no Guarded here.
        return JsonError{parsed.Error()};
    }
    return JsonValue(std::move(parsed).Value());
}

bool JsonValue::IsNull() const {
    // Both constructors set _node, so there is a node to ask; a JsonValue that was moved from has
    // none left.
    return _node->is_null();
}

bool JsonValue::IsObject() const {
    return _node->is_object();
}

std::string JsonValue::Dump() const {
    return Detail::DumpJson(*_node, false);
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    // Copies share a node and are equal without a comparison; separate nodes are compared in
    // depth.
    return a._node == b._node || *a._node == *b._node;
}

// ---- the API ----

namespace Json {

namespace {

// The asset form names the class of a root object in "$type".
const TypeInfo* RootName(ObjectRef object, const JsonSettings& settings) {
    const TypeCategory category = object.Type->Category();
    // A list, map or plain value at the root has no object to hold a "$type". The class named is
    // that of the ObjectRef, not a declared one, since a root has no declaration.
    const bool named = settings.AssetForm && (category == TypeCategory::Class || category == TypeCategory::Struct);
    return named ? object.Type : nullptr;
}

} // namespace

JsonResult<JsonValue> ToValue(ObjectRef object, const JsonSettings& settings) {
    if (!object) {
        // An empty reference is a success with JSON null, not an error; Serialize gives the text
        // null to match.
        return JsonValue();
    }
    return Detail::Guarded([&]() -> JsonResult<JsonValue> {
        Detail::JsonMapper mapper(settings);
        return JsonValue(mapper.WriteNode(object.Object, *object.Type, RootName(object, settings)));
    });
}

JsonResult<std::string> Serialize(ObjectRef object, const JsonSettings& settings) {
    if (!object) {
        return std::string("null");
    }
    return Detail::Guarded([&]() -> JsonResult<std::string> {
        Detail::JsonMapper mapper(settings);
        // Writes the text straight away instead of dumping the result of ToValue; a DOM is built
        // only for the parts that need one.
        return mapper.WriteText(object.Object, *object.Type, RootName(object, settings));
    });
}

JsonStatus ReadInto(std::string_view text, void* target, const TypeInfo& type, const JsonSettings& settings) {
    // The same limit applies twice: here to the text, before the target is touched, and in the
    // mapper to the objects being filled.
    auto parsed = Detail::ParseJson(text, settings.MaxDepth);
    if (!parsed) {
        return JsonError{parsed.Error()};
    }
    return Detail::ReadRoot(*parsed, target, type, settings);
}

JsonStatus ReadInto(const JsonValue& value, void* target, const TypeInfo& type, const JsonSettings& settings) {
    // The node is already parsed, perhaps under another limit, so here only the mapper's depth
    // guard applies settings.MaxDepth.
    return Detail::ReadRoot(value.Node(), target, type, settings);
}

JsonResult<JsonCreated> Deserialize(std::string_view text, const TypeInfo& type, const JsonSettings& settings) {
    auto parsed = Detail::ParseJson(text, settings.MaxDepth);
    if (!parsed) {
        return JsonError{parsed.Error()};
    }
    // Must come before ReadRoot, which refuses null for classes. The caller gets a success whose
    // Object is empty and has to test for it.
    if (parsed->is_null()) {
        return JsonCreated{};
    }
    // Create has to be able to make the object; types that cannot be made become an error result
    // here.
    if (type.IsAbstract() || !type.IsDefaultConstructible()) {
        return JsonError{"cannot make an object of " + type.FullName()};
    }
    JsonCreated created{type.Create(), &type};
    JsonStatus status = Detail::ReadRoot(*parsed, created.Object.get(), type, settings);
    if (!status) {
        // The partly filled object is released together with `created`.
        return JsonError{status.Error()};
    }
    return created;
}

bool MarkAssetSerialized(const TypeInfo& type, std::string_view commaSeparatedMembers) {
    bool known = true;
    std::set<std::string, std::less<>> names;
    std::string_view rest = commaSeparatedMembers;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        // For "_icon, _curve" the first round takes "_icon" and leaves " _curve", whose blank is
        // trimmed below. Without a comma, substr with npos takes all that is left.
        std::string_view name = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t')) {
            name.remove_prefix(1);
        }
        while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t')) {
            name.remove_suffix(1);
        }
        // Empty names, as after a trailing comma, are passed over without an error.
        if (name.empty()) {
            continue;
        }
        // Own members only: IsAssetSerialized looks under the declaring type, so an inherited name
        // stored here would not be found. Mark it on the base instead. An unknown name does not
        // stop the others from being marked.
        if (!type.FindOwnMember(name)) {
            Log::Error("[Json] " + type.FullName() + " has no registered member \"" + std::string(name) +
                       "\" to mark asset-serialised");
            known = false;
            continue;
        }
        names.emplace(name);
    }
    {
        auto& registry = Detail::Marks();
        std::lock_guard lock(registry.Mutex);
        // Adds to the marks the type already has, so several calls for one type build up. A name
        // marked twice is kept once.
        registry.Marks[&type].merge(names);
    }
    // Contracts built before the marks (only possible during start-up) are built again.
    auto& cache = Detail::Contracts();
    // Taken after the block above has released the registry's lock. ContractOf takes this lock
    // first and the registry's second, so holding both here in the opposite order could deadlock.
    std::lock_guard lock(cache.Mutex);
    cache.Contracts.clear();
    return known;
}

bool IsAssetSerialized(const MemberInfo& member) {
    auto& registry = Detail::Marks();
    std::lock_guard lock(registry.Mutex);
    // Goes by the declaring type, so a mark made on a base holds in the contracts of the types
    // derived from it.
    auto found = registry.Marks.find(&member.DeclaringType());
    return found != registry.Marks.end() && found->second.contains(member.Name());
}

} // namespace Json
} // namespace Engine
