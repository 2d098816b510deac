// Rotation and smoothing maths. Euler order and SmoothDamp's polynomial are fixed: the
// game's camera and lane glides were tuned against exactly these curves.
#include "platform/math.h"

namespace bl {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Speed is capped by shortening the gap: with maxSpeed 5 and smoothTime 1 a gap of 20 is
    // treated as 5, and the spring aims at a point 5 away.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float out = target + (change + temp) * k;
    // Catches a step past the target from either side: both tests are true when rising beyond it,
    // both false when falling to or below it. The result then rests exactly on the target with no
    // velocity.
    if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
        out = originalTarget;
        velocity = deltaTime > 0.0f ? (out - originalTarget) / deltaTime : 0.0f;
    }
    return out;
}

Vector3 Vector3::MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    const Vector3 to = target - cur;
    const float sq = to.sqrMagnitude();
    // The sign test is needed because squaring hides it: a negative maxDelta must move away from
    // the target, not snap to it.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return cur + to / std::sqrt(sq) * maxDelta;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = change.sqrMagnitude();
    // The gap is shortened as a whole, which keeps its direction; clamping each axis would bend
    // the path.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * k;
    Vector3 out = target + (change + temp) * k;
    // A positive dot product means out lies beyond the target as seen from current, the vector
    // form of the overshoot test.
    if (Dot(originalTarget - current, out - originalTarget) > 0.0f) {
        out = originalTarget;
        velocity = deltaTime > 0.0f ? (out - originalTarget) / deltaTime : zero();
    }
    return out;
}

namespace {
// A turn about an axis already of unit length. Most turns built from Euler angles have one or
// two angles at zero, and sin(±0) = ±0, cos(±0) = 1 exactly, so those skip the library calls
// and still give the very bits the calls would.
Quaternion turnAbout(float deg, Vector3 unitAxis) {
    // A quaternion holds half the angle: 90 degrees gives h = pi/4, so s and c are both about
    // 0.707.
    const float h = deg * Mathf::Deg2Rad * 0.5f;
    const float s = h == 0.0f ? h : std::sin(h);
    const float c = h == 0.0f ? 1.0f : std::cos(h);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, c};
}
}  // namespace

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    return turnAbout(deg, axis.normalized());
}

// The product acts from right to left: roll about z, then pitch about x, then yaw about y.
// eulerAngles takes a rotation apart in this same order, so the two must change together.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // The three axes are of unit length already: normalising them changes no bit.
    return turnAbout(yDeg, Vector3::up()) * turnAbout(xDeg, Vector3::right()) *
           turnAbout(zDeg, Vector3::forward());
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q×v) + 2q×(q×v)
    const Vector3 q{x, y, z};
    // This short form holds only for a unit quaternion; another length would distort the vector.
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

namespace {
float wrapDegrees(float d) {
    // fmod keeps the sign, so -450 becomes -90 and then 270. A tiny negative such as -1e-6 rounds
    // to exactly 360 when 360 is added, which the last test turns into 0.
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f of the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a component known to be large, so s stays clear of zero. A half turn
    // about y has the diagonal -1, 1, -1: the trace is -1, m11 wins, s is 4 and y comes out as 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    // In the y, x, z order r12 is minus the sine of the pitch. Rounding can carry it just past 1,
    // where asin would give NaN.
    const float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    const float ax = std::asin(sx);
    float ay, az;
    // The limit is a pitch of about 89.7 degrees; beyond it the terms used here shrink toward zero
    // and their angles become noise.
    if (std::fabs(sx) < 0.99999f) {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {  // looking straight up or down: fold the roll into the yaw
        ay = std::atan2(-r20, r00);
        az = 0.0f;
    }
    return {wrapDegrees(ax * Mathf::Rad2Deg), wrapDegrees(ay * Mathf::Rad2Deg),
            wrapDegrees(az * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // A zero up also lands here. The z axis serves as the substitute unless f itself lies close to
    // it.
    if (r.sqrMagnitude() < 1e-10f) {
        // Up is parallel to forward: any right-angle up will do, keep it deterministic.
        r = Vector3::Cross(std::fabs(f.z) < 0.9f ? Vector3::forward() : Vector3::right(), f);
    }
    r = r.normalized();
    const Vector3 u = Vector3::Cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // A quaternion and its negative are the same rotation; flipping b takes the shorter way round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) is too small to divide by, so a normalised straight blend
    // replaces the arc.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float th = std::acos(d);
    const float s = std::sin(th);
    const float wa = std::sin((1.0f - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    // acos is steep near 1, where rounding alone would read as a turn, so angles under roughly
    // 0.16 degrees count as zero.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Returns the goal exactly and avoids dividing by zero. Otherwise a 90 degree turn with
    // maxDegrees 30 goes a third of the way.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace bl
