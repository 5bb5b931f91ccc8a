/*
 * Turns graph JSON into shared, immutable graphs of options and runs private copies of them
 * against a decision context. The library parses a document, a reader fills prototype scorers and
 * actions through reflection, and the finished graph is stored under its id only once the whole
 * document has been accepted. Instantiating a graph clones its prototypes, so instances share no
 * scorer or action objects. Evaluating an instance scores its options, picks the highest total and
 * then runs that option's actions. Load errors are logged with the place in the document and cost
 * only the graph concerned.
 */
#include "engine/ai/AIGraph.h"

#include "engine/ai/AIContext.h"
#include "engine/ai/AITypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/resources/Resources.h"
#include "engine/text/Ascii.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Reads graph JSON into node objects through the type registry's description of their fields. The first
// error is kept with the place it was found at.
class GraphReader {
public:
    explicit GraphReader(const AITypeRegistry& types) : _types(types) {}

    const std::string& Error() const { return _error; }

    // Keeps only the first error, so a caller further out may fail again without hiding the
    // precise cause. Always returns false, which lets a reading method return the call itself.
    // "where" is a path such as "options[0].scorers[1].score"; an empty one leaves out the prefix.
    bool Fail(const std::string& where, const std::string& what) {
        if (_error.empty()) {
            _error = (where.empty() ? "" : where + ": ") + what;
        }
        return false;
    }

    // Reads one scorer or action: looks up its "type", makes a prototype with the type's own
    // defaults, then overwrites the fields that the JSON names. "find" selects the registry's
    // scorer or action lookup, and "clone" receives the function that later copies the prototype
    // for each instance. On failure "made" may be left half filled, which does no harm because the
    // caller drops the whole graph.
    template <class Base>
    bool ReadNode(const Json& node, const std::string& where, bool isScorer,
                  const AITypeRegistry::NodeType<Base>* (AITypeRegistry::*find)(std::string_view) const,
                  std::unique_ptr<Base>& made, std::unique_ptr<Base> (*&clone)(const Base&)) {
        const char* kind = isScorer ? "scorer" : "action";
        if (!node.is_object()) {
            return Fail(where, std::string("a ") + kind + " is an object");
        }
        auto typeName = node.find("type");
        if (typeName == node.end() || !typeName->is_string()) {
            return Fail(where, std::string("a ") + kind + " needs its \"type\" as text");
        }
        const auto* type = (_types.*find)(typeName->get_ref<const std::string&>());
        if (!type) {
            return Fail(where, std::string("unknown ") + kind + " type '" + typeName->get<std::string>() + "'");
        }
        // "Make" returns the node as its base and also gives the address that belongs to the
        // concrete type. The reflected fields are reached from that second address, as a base
        // pointer need not be equal to it.
        void* object = nullptr;
        made = type->Make(object);
        clone = type->Clone;
        for (const auto& [key, value] : node.items()) {
            const std::string at = where + "." + key;
            if (key == "type") {
                continue;
            }
            // These two belong to the scorer base and are written straight into it, without a
            // reflection lookup. For an action the branch is compiled out, so "score" or
            // "disabled" there is an ordinary field name that its type must have.
            if constexpr (std::is_same_v<Base, ContextualScorer>) {
                if (key == "score") {
                    if (!ReadPrimitive(PrimitiveKind::Float, &made->score, value, at)) {
                        return false;
                    }
                    continue;
                }
                if (key == "disabled") {
                    if (!ReadPrimitive(PrimitiveKind::Bool, &made->disabled, value, at)) {
                        return false;
                    }
                    continue;
                }
            }
            if (!ReadField(*type->Type, object, key, value, at)) {
                return false;
            }
        }
        return true;
    }

private:
    // Matches the serialized name, which may differ from the member's name in the code. Static,
    // const and JSON-ignored members are passed over, so a graph that names one gets the same
    // error as for an unknown field.
    static const MemberInfo* FindField(const TypeInfo& type, const std::string& name) {
        for (const MemberInfo* member : type.AllMembers()) {
            if (member->IsField() && !member->IsStatic() && !member->IsConst() && !member->IsJsonIgnored() &&
                member->SerializedName() == name) {
                return member;
            }
        }
        return nullptr;
    }

    // A name that matches no settable field is an error instead of being ignored, so a misspelt
    // key stops the graph from loading rather than leaving a default in force unnoticed.
    bool ReadField(const TypeInfo& type, void* object, const std::string& name, const Json& value,
                   const std::string& where) {
        const MemberInfo* member = FindField(type, name);
        if (!member) {
            return Fail(where, "'" + type.Name() + "' has no field '" + name + "' a graph can set");
        }
        void* address = member->Address(ObjectRef{object, &type});
        if (!address) {
            return Fail(where, "the field '" + name + "' cannot be reached");
        }
        return ReadValue(member->Type(), address, value, where);
    }

    // Writes the JSON value into the storage at "at", which must already hold a live object of
    // "type". Calls itself through fields, list elements and optionals, adding to "where" at each
    // level.
    bool ReadValue(const TypeInfo& type, void* at, const Json& value, const std::string& where) {
        // The vectors are tested before the category so that they can also be written as arrays,
        // such as [1, 2, 3]; the class and struct branch accepts objects only.
        if (type.StdType() == typeid(Vector3)) {
            auto& v = *static_cast<Vector3*>(at);
            return ReadPoint(value, where, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
        }
        if (type.StdType() == typeid(Vector2)) {
            auto& v = *static_cast<Vector2*>(at);
            return ReadPoint(value, where, {{"x", &v.x}, {"y", &v.y}});
        }
        switch (type.Category()) {
        case TypeCategory::Primitive:
            return ReadPrimitive(type.Primitive(), at, value, where);
        case TypeCategory::String:
            if (!value.is_string()) {
                return Fail(where, "expected text");
            }
            *static_cast<std::string*>(at) = value.get<std::string>();
            return true;
        case TypeCategory::Enum:
            return ReadEnum(type, at, value, where);
        case TypeCategory::Class:
        case TypeCategory::Struct:
            // Without registration there are no described fields to fill, so the value falls
            // through to the error at the end.
            if (!type.IsRegistered()) {
                break;
            }
            if (!value.is_object()) {
                return Fail(where, "expected an object for '" + type.Name() + "'");
            }
            // Only the keys present are written, so the nested object's other fields keep the
            // values they had.
            for (const auto& [key, item] : value.items()) {
                if (!ReadField(type, at, key, item, where + "." + key)) {
                    return false;
                }
            }
            return true;
        case TypeCategory::List:
        case TypeCategory::Array:
            return ReadList(type, at, value, where);
        case TypeCategory::Optional: {
            const OptionalAccess& optional = *type.Optional();
            // Null empties the optional. Any other value first makes an inner object and is then
            // read into it, so the inner type's own rules apply.
            if (value.is_null()) {
                optional.Reset(at);
                return true;
            }
            void* inner = optional.Emplace(at);
            return inner ? ReadValue(optional.ValueType(), inner, value, where)
                         : Fail(where, "the optional value cannot be made");
        }
        default:
            break;
        }
        return Fail(where, "a field of type '" + type.Name() + "' cannot be set by a graph");
    }

    // An array must give every coordinate, in the order of "components". An object may give just
    // some: {"y": 2} sets y and leaves the others at their defaults, but a name outside the list
    // is an error.
    bool ReadPoint(const Json& value, const std::string& where,
                   std::initializer_list<std::pair<const char*, float*>> components) {
        if (value.is_array()) {
            if (value.size() != components.size()) {
                return Fail(where, "expected " + std::to_string(components.size()) + " numbers");
            }
            std::size_t index = 0;
            for (const auto& [name, component] : components) {
                if (!ReadPrimitive(PrimitiveKind::Float, component, value[index++], where + "." + name)) {
                    return false;
                }
            }
            return true;
        }
        if (!value.is_object()) {
            return Fail(where, "expected a point: an object of coordinates or an array of numbers");
        }
        for (const auto& [key, item] : value.items()) {
            float* target = nullptr;
            for (const auto& [name, component] : components) {
                if (key == name) {
                    target = component;
                }
            }
            if (!target) {
                return Fail(where, "a point has no coordinate '" + key + "'");
            }
            if (!ReadPrimitive(PrimitiveKind::Float, target, item, where + "." + key)) {
                return false;
            }
        }
        return true;
    }

    // Stores a whole number only if T can hold it, so nothing wraps: 200 is refused for an 8-bit
    // signed field, whose maximum is 127, and -1 for an unsigned one. A number written as 3.0 is
    // parsed as floating point and is refused too.
    template <class T> bool ReadInteger(void* at, const Json& value, const std::string& where) {
        if (!value.is_number_integer()) {
            return Fail(where, "expected a whole number");
        }
        bool fits = false;
        // The parser stores non-negative whole numbers as unsigned, and these can exceed the
        // signed 64-bit range, so they are compared as unsigned and need no lower bound.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            fits = number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        } else {
            const auto number = value.get<std::int64_t>();
            // The lower bound is compared as signed and the upper one as unsigned, because the
            // maximum of a 64-bit unsigned T has no signed 64-bit form. A negative number skips
            // the second comparison, where the cast would turn it into a huge value.
            fits = number >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   (number < 0 ||
                    static_cast<std::uint64_t>(number) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
        }
        if (!fits) {
            return Fail(where, "the number " + value.dump() + " does not fit the field");
        }
        *static_cast<T*>(at) = value.get<T>();
        return true;
    }

    // Takes no value of another JSON kind: 1 is not true, and "1" is not a number. "at" must point
    // to storage of exactly the type that "kind" names, since it is cast without a further check.
    bool ReadPrimitive(PrimitiveKind kind, void* at, const Json& value, const std::string& where) {
        switch (kind) {
        case PrimitiveKind::Bool:
            if (!value.is_boolean()) {
                return Fail(where, "expected true or false");
            }
            *static_cast<bool*>(at) = value.get<bool>();
            return true;
        case PrimitiveKind::Float:
            // The magnitude is checked as a double before narrowing. 1e39, for instance, is beyond
            // a float's range of about 3.4e38 and is refused with the same message as a value that
            // is no number.
            if (!value.is_number() || std::abs(value.get<double>()) > std::numeric_limits<float>::max()) {
                return Fail(where, "expected a number");
            }
            *static_cast<float*>(at) = value.get<float>();
            return true;
        case PrimitiveKind::Double:
            if (!value.is_number()) {
                return Fail(where, "expected a number");
            }
            *static_cast<double*>(at) = value.get<double>();
            return true;
        case PrimitiveKind::Int8:
            return ReadInteger<std::int8_t>(at, value, where);
        case PrimitiveKind::UInt8:
            return ReadInteger<std::uint8_t>(at, value, where);
        case PrimitiveKind::Int16:
            return ReadInteger<std::int16_t>(at, value, where);
        case PrimitiveKind::UInt16:
            return ReadInteger<std::uint16_t>(at, value, where);
        case PrimitiveKind::Int32:
            return ReadInteger<std::int32_t>(at, value, where);
        case PrimitiveKind::UInt32:
            return ReadInteger<std::uint32_t>(at, value, where);
        case PrimitiveKind::Int64:
            return ReadInteger<std::int64_t>(at, value, where);
        case PrimitiveKind::UInt64:
            return ReadInteger<std::uint64_t>(at, value, where);
        case PrimitiveKind::Char:
        case PrimitiveKind::None:
            break;
        }
        return Fail(where, "a field of this kind cannot be set by a graph");
    }

    // Accepts an enumerator's name or its number, and a number only if the enum defines it.
    bool ReadEnum(const TypeInfo& type, void* at, const Json& value, const std::string& where) {
        const EnumInfo& info = *type.Enum();
        if (value.is_string()) {
            if (auto number = info.ValueOf(value.get<std::string>())) {
                info.FromInteger(at, *number);
                return true;
            }
            return Fail(where, "'" + type.Name() + "' has no enumerator '" + value.get<std::string>() + "'");
        }
        // nlohmann counts unsigned values as integers too, so the second test limits this branch
        // to numbers stored as signed, which after parsing are the negative ones.
        if (value.is_number_integer() && !value.is_number_unsigned() && info.IsDefined(value.get<std::int64_t>())) {
            info.FromInteger(at, value.get<std::int64_t>());
            return true;
        }
        // The range is checked first because the enum lookup takes a signed 64-bit number; a
        // larger one would turn negative in the cast and could match the wrong enumerator.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max() &&
            info.IsDefined(static_cast<std::int64_t>(value.get<std::uint64_t>()))) {
            info.FromInteger(at, static_cast<std::int64_t>(value.get<std::uint64_t>()));
            return true;
        }
        return Fail(where, "expected an enumerator of '" + type.Name() + "'");
    }

    // A fixed-size array is filled in place and needs exactly its own number of elements. Any
    // other list is emptied and rebuilt from the JSON.
    bool ReadList(const TypeInfo& type, void* at, const Json& value, const std::string& where) {
        const ListAccess& list = *type.List();
        if (!value.is_array()) {
            return Fail(where, "expected an array");
        }
        if (list.IsFixedSize()) {
            if (value.size() != list.Size(at)) {
                return Fail(where, "expected " + std::to_string(list.Size(at)) + " elements");
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                void* element = list.Address(at, i);
                if (!element ||
                    !ReadValue(list.ElementType(), element, value[i], where + "[" + std::to_string(i) + "]")) {
                    // A null element has not been reported yet and needs an error here; otherwise
                    // "ReadValue" has already recorded its own.
                    return element ? false : Fail(where, "the elements cannot be reached");
                }
            }
            return true;
        }
        // Elements that the type's defaults put in the list are dropped, so the JSON replaces them
        // instead of adding to them. An empty array therefore gives an empty list.
        list.Clear(at);
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Each element is made with its default value and read on its own before it is moved
            // into the list, so fields its JSON leaves out keep the element type's defaults.
            Any element = Any::DefaultOf(list.ElementType());
            if (!element) {
                return Fail(where, "elements of '" + list.ElementType().Name() + "' cannot be made");
            }
            if (!ReadValue(list.ElementType(), element.Data(), value[i], where + "[" + std::to_string(i) + "]")) {
                return false;
            }
            if (!list.Add(at, std::move(element))) {
                return Fail(where, "the element cannot be added");
            }
        }
        return true;
    }

    const AITypeRegistry& _types;
    // Never cleared, so a reader serves for one graph; a second one would report the first one's
    // error.
    std::string _error;
};

} // namespace

// Accepts only the hyphenated 8-4-4-4-12 form, without braces, and gives nothing for any other
// text. The 32 hex digits fill the id's 16 bytes in the order they are written.
std::optional<Uuid> ParseGraphId(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    Uuid id;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        const int high = HexValue(text[i]);
        // Reading one character ahead stays within the text and never meets a hyphen, because each
        // group has an even number of digits; the last pair is at 34 and 35.
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // Two digits make one byte: "a7" gives 10 * 16 + 7 = 167.
        id.bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return id;
}

// ---- AIGraph ----

AIGraph::~AIGraph() = default;

// The graph must be owned by a shared pointer, since it hands itself to the instance through
// "shared_from_this". Nodes are cloned in order, which keeps an option's index the same in the
// graph and in the instance.
std::unique_ptr<AIGraphInstance> AIGraph::Instantiate() const {
    std::unique_ptr<AIGraphInstance> instance(new AIGraphInstance(shared_from_this()));
    for (const Option& option : _options) {
        AIGraphInstance::Option& copy = instance->_options.emplace_back();
        for (const Node<ContextualScorer>& scorer : option.Scorers) {
            copy.Scorers.push_back(scorer.Clone(*scorer.Prototype));
        }
        for (const Node<AIAction>& action : option.Actions) {
            copy.Actions.push_back(action.Clone(*action.Prototype));
        }
    }
    return instance;
}

// ---- AIGraphInstance ----

AIGraphInstance::~AIGraphInstance() = default;

// Returns the index of the option whose actions ran, or -1 if none could be chosen. Disabled
// scorers add nothing, and an option without active scorers totals 0, so it beats options with
// negative totals. On a tie the earlier option stays: totals of 2, 5 and 5 choose index 1.
int AIGraphInstance::Evaluate(IAIContext& context) {
    int best = -1;
    float bestTotal = 0.0F;
    {
        // Ends with the scoring, however it ends; a scoring within it (a scorer evaluating a graph) ends it too.
        struct Scoring {
            // The counter rises with each scoring and the pass takes its new value, so the first
            // scoring with a context is number 1 and 0 is left to mean that none is under way.
            explicit Scoring(IAIContext& c) : context(c) { context._scoringPass = ++context._scorings; }
            ~Scoring() { context._scoringPass = 0; }
            Scoring(const Scoring&) = delete;
            Scoring& operator=(const Scoring&) = delete;
            IAIContext& context;
        };
        const Scoring scoring(context);
        for (std::size_t i = 0; i < _options.size(); ++i) {
            float total = 0.0F;
            for (const auto& scorer : _options[i].Scorers) {
                if (!scorer->disabled) {
                    total += scorer->Score(context);
                }
            }
            // A total that is not a number compares with nothing, so it cannot win.
            if (!std::isnan(total) && (best < 0 || total > bestTotal)) {
                best = static_cast<int>(i);
                bestTotal = total;
            }
        }
    }
    // Runs after the scoring block has closed, so the actions see a scoring pass of 0.
    if (best >= 0) {
        for (const auto& action : _options[static_cast<std::size_t>(best)].Actions) {
            action->Execute(context);
        }
    }
    return best;
}

// ---- AIGraphLibrary ----

AIGraphLibrary::AIGraphLibrary() = default;
AIGraphLibrary::~AIGraphLibrary() = default;

// Builds the graph apart from the library and stores it as the last step, so a refused document
// leaves the library as it was. Returns whether the graph was added; each refusal is logged with
// "source".
bool AIGraphLibrary::AddFromJson(const AITypeRegistry& types, std::string_view json, std::string_view source) {
    auto fail = [source](const std::string& reason) {
        Log::Error("[AI] The graph '" + std::string(source) + "' is not loaded: " + reason);
        return false;
    };
    Json document;
    try {
        document = Json::parse(json.begin(), json.end());
    } catch (const std::exception& e) {
        return fail(std::string("it is not JSON (") + e.what() + ")");
    }
    if (!document.is_object()) {
        return fail("a graph is a JSON object");
    }

    std::shared_ptr<AIGraph> graph(new AIGraph());
    GraphReader reader(types);
    bool ok = true;
    bool hasId = false;
    bool hasOptions = false;
    // nlohmann's default object keeps its keys sorted, so with several mistakes the one reported
    // is the first by key name, not by position in the text.
    for (const auto& [key, value] : document.items()) {
        if (key == "id") {
            // A value that is not text and text that is not an id both end up empty here and share
            // one error.
            std::optional<Uuid> id = value.is_string() ? ParseGraphId(value.get<std::string>()) : std::nullopt;
            if (!id) {
                ok = reader.Fail("id", "expected the 36-character text of a 128-bit id");
                break;
            }
            graph->_id = *id;
            hasId = true;
        } else if (key == "name") {
            if (!value.is_string()) {
                ok = reader.Fail("name", "expected text");
                break;
            }
            graph->_name = value.get<std::string>();
        } else if (key == "options") {
            if (!value.is_array()) {
                ok = reader.Fail("options", "expected an array");
                break;
            }
            // Only the key's presence is required. An empty array is accepted and makes a graph
            // whose evaluation returns -1.
            hasOptions = true;
            for (std::size_t i = 0; ok && i < value.size(); ++i) {
                const std::string where = "options[" + std::to_string(i) + "]";
                const Json& item = value[i];
                if (!item.is_object()) {
                    ok = reader.Fail(where, "an option is an object");
                    break;
                }
                AIGraph::Option& option = graph->_options.emplace_back();
                for (const auto& [field, content] : item.items()) {
                    const std::string at = where + "." + field;
                    if (field == "name" && content.is_string()) {
                        option.Name = content.get<std::string>();
                    } else if ((field == "scorers" || field == "actions") && content.is_array()) {
                        for (std::size_t n = 0; ok && n < content.size(); ++n) {
                            const std::string node = at + "[" + std::to_string(n) + "]";
                            if (field == "scorers") {
                                auto& scorer = option.Scorers.emplace_back();
                                ok = reader.ReadNode<ContextualScorer>(content[n], node, true,
                                                                       &AITypeRegistry::FindScorer, scorer.Prototype,
                                                                       scorer.Clone);
                            } else {
                                auto& action = option.Actions.emplace_back();
                                ok = reader.ReadNode<AIAction>(content[n], node, false, &AITypeRegistry::FindAction,
                                                               action.Prototype, action.Clone);
                            }
                        }
                    } else if (field == "name" || field == "scorers" || field == "actions") {
                        // Reached when the key is known but its value has the wrong kind, which
                        // keeps that error apart from the one for an unknown key.
                        ok = reader.Fail(at, field == "name" ? "expected text" : "expected an array");
                    } else {
                        ok = reader.Fail(at, "an option has no key '" + field + "'");
                    }
                    if (!ok) {
                        break;
                    }
                }
            }
            if (!ok) {
                break;
            }
        } else {
            ok = reader.Fail(key, "a graph has no key '" + key + "'");
            break;
        }
    }
    if (!ok) {
        return fail(reader.Error());
    }
    if (!hasId) {
        return fail("it has no \"id\"");
    }
    if (!hasOptions) {
        return fail("it has no \"options\"");
    }
    // The first graph with an id keeps it. A later one is refused and released on return, and the
    // message names the holder if it has a name.
    auto [existing, added] = _graphs.emplace(graph->_id.bytes, graph);
    if (!added) {
        const std::string& other = existing->second->Name();
        return fail("the id " + graph->_id.ToString() + " is taken by " +
                    (other.empty() ? std::string("another graph") : "'" + other + "'"));
    }
    return true;
}

// A graph that fails is logged and skipped, and the rest still load. The result counts the graphs
// added, so it can be lower than the number of assets in the folder.
int AIGraphLibrary::LoadFolder(const AITypeRegistry& types, std::string_view folder) {
    int added = 0;
    for (const std::shared_ptr<TextAsset>& asset : Resources::LoadAll<TextAsset>(folder)) {
        if (asset && AddFromJson(types, asset->text(), asset->path())) {
            ++added;
        }
    }
    return added;
}

// Null for an unknown id. The caller shares ownership of the graph it gets.
std::shared_ptr<const AIGraph> AIGraphLibrary::Find(const Uuid& id) const {
    auto found = _graphs.find(id.bytes);
    return found == _graphs.end() ? nullptr : found->second;
}

// Tells two reasons apart by the name alone: an empty name, or else one already taken. It is
// therefore meant for those two refusals only.
void AITypeRegistry::ReportRefused(const char* kind, const std::string& name) {
    Log::Error(std::string("[AI] The ") + kind + " type name '" + name +
               "' is refused: " + (name.empty() ? "it is empty" : "it is registered already"));
}

} // namespace Engine
