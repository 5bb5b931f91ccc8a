/*
 * Gives the test scorers and actions what graphs need from them: descriptions of the fields JSON
 * may set, and names in a registry. Tuned turns all its fields into one line of text, so a test
 * can compare everything that was read at once.
 */
#include "engine/ai/test/AITestTypes.h"

#include "engine/ai/AITypeRegistry.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

#include <string>

namespace Engine::Testing {

VT_DESCRIBE(IsHungry) {
    VT_FIELD(_threshold).Private();
}

VT_DESCRIBE(Record) {
    VT_FIELD(_label).Private();
}

VT_DESCRIBE(Leg) {
    VT_STRUCT();
    VT_FIELD(Steps);
    // Graphs must write this key in lower case; the other fields keep their C++ names.
    VT_FIELD(Length).JsonName("length");
}

VT_DESCRIBE(Tuned) {
    VT_FIELD(_flag);
    VT_FIELD(_small);
    VT_FIELD(_big);
    VT_FIELD(_precise);
    VT_FIELD(_text);
    VT_FIELD(_gait);
    VT_FIELD(_point);
    VT_FIELD(_points);
    VT_FIELD(_numbers);
    VT_FIELD(_leg);
}

void Tuned::Execute(IAIContext& context) {
    auto point = [](const Vector3& p) { return ToText(p.x) + "," + ToText(p.y) + "," + ToText(p.z); };
    std::string text = ToText(_flag) + " " + ToText(_small) + " " + ToText(_big) + " " + ToText(_precise) + " " +
                       _text + " " + ToText(_gait) + " " + point(_point) + " [";
    for (const Vector3& p : _points) {
        text += point(p) + ";";
    }
    text += "] " + ToText(_numbers) + " " + ToText(_leg.Steps) + "/" + ToText(_leg.Length);
    // The cast is unchecked, so these types may run only on a ForagerContext.
    static_cast<ForagerContext&>(context).done.push_back(text);
}

// Needs a registry without these names, since a repeated name is refused.
void RegisterTestTypes(AITypeRegistry& types) {
    types.RegisterScorer<IsHungry>("IsHungry");
    types.RegisterScorer<Danger>("Danger");
    types.RegisterScorer<Counter>("Counter");
    types.RegisterAction<Record>("Record");
    types.RegisterScorer<PassSeen>("PassSeen");
    types.RegisterAction<PassActed>("PassActed");
    types.RegisterAction<Tuned>("Tuned");
}

} // namespace Engine::Testing
