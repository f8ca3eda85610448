/**
 * Reads comments as javac reads them.
 */
public class Reading {
    /**
     * Overrides, for example:
     * <pre>{@code
     * @Override
     * public String toString() { return "x"; }
     * }</pre>
     * @param first: the first
     * @param second the second
     * @param third, the third
     * @return the sum
     */
    public int add(int first, int second, int third) {
        return first + second + third;
    }

    /**
     * Sets, like this:
     * <pre>
     *	x = 1;
     * </pre>
     */
    public void set(int x) {
    }
}
