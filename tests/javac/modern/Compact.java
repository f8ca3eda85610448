/**
 * A range.
 * @param <T> the bound type
 * @param low the low end
 * @param high the high end
 */
public record Compact<T>(T low, T high) {
    /**
     * Checks the ends.
     * @param high the high end
     */
    public Compact {
    }

    /**
     * A pair.
     * @param a the first
     * @param b the second
     */
    public record Pair(int a, int b) {
        /** Checks both. */
        public Pair {
        }
    }
}
