#pragma once

#include "base/Vector.h"
#include "display/DrawListEntries.h"

class CEntity;
class SceneElement;

/// The ambient light, the sun and the three extra lights that shine on every model.
class CSceneLights {
public:
    /// `direction` points towards the light. The three brightest are kept.
    static void AddExtraLight(const CVector& direction, const CVector& colour);
    static void ClearExtraLights();

    static void SetFromTimeCycle();

    static void Create();
    static void DirectionalOn();
    static void DirectionalOff();
    static void SetObjectAmbient();
    /// A grey ambient light and no sun.
    static void SetFlatLight(float level);
    /// Dims the ambient light and the sun until `RestoreLighting`.
    static void ScaleLighting(float factor);
    static void SetMarkerLighting(bool warm);
    static void RestoreLighting();
    /// Around the draw of a person, a vehicle or an actor. The second takes the first one's answer.
    static bool LightMover(const CEntity& entity);
    static void UnlightMover(const CEntity& entity, bool darkened);
    /// Keeps light from shining upwards by more than five degrees.
    static CVector ClampLightDirection(const CVector& direction);
    static void SetAmbientWhite();
    /// Gives the ambient light its colour of this frame back.
    static void RestoreAmbient();

    /// Fills `shaderLighting` from the lights, according to the element's geometry.
    static void SetupElementLighting(const SceneElement* element);
    /// Clears the four directions and the ambient colour.
    static void ClearShaderLighting();

    static Display::ModelLighting shaderLighting;   ///< Copied into the draw entry of every model batch.
    static inline uint32_t packedAmbient = 0;       ///< This frame's ambient colour, as 0x00RRGGBB.
    static inline bool flatLight = false;           ///< The entity being drawn is scorched and reflects nothing.
    static inline bool environmentOverride = false; ///< Reflections are at full strength, whatever the material.
};
